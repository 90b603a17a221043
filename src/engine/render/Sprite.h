#pragma once

#include "engine/core/Math.h"

namespace hw {

class Texture;

/// A picture to draw: a texture and the pixel rectangle of it (origin at the image's
/// top-left). `pivot` is the point the sprite is placed by, as a fraction of its
/// size from the bottom-left corner. The texture is borrowed from its atlas.
struct Sprite {
    const Texture* texture = nullptr;
    Rect src;
    Vec2 pivot{0.5f, 0.5f};
    bool Valid() const { return texture != nullptr; }
};

}  // namespace hw
