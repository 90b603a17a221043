#pragma once

#include "engine/core/Component.h"
#include "engine/render/Renderable.h"
#include "engine/render/Sprite.h"

namespace hw {

/// Draws a sprite at its object's transform. `size` is the drawn size in world units
/// before the transform's scale; zero means the sprite's pixel size at
/// `pixelsPerUnit`. No sprite draws nothing.
class SpriteRenderer : public ComponentT<SpriteRenderer, Renderable> {
  public:
    static constexpr float kDefaultPixelsPerUnit = 100.0f;

    Sprite sprite;
    Color color = Color::White();
    Vec2 size;
    float pixelsPerUnit = kDefaultPixelsPerUnit;
    bool flipX = false;
    /// Texture scroll, in fractions of the sprite, wrapping (scrolling backgrounds).
    Vec2 textureOffset;

    /// The size the sprite is drawn at, before the transform's scale.
    Vec2 DrawnSize() const;
    void Submit(DrawList& world) override;
};

}  // namespace hw
