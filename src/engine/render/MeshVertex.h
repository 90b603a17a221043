#pragma once

#include "engine/core/Math.h"

namespace hw {

/// One vertex of a draw-list mesh: position in the list's space, straight-alpha
/// colour, texture coordinates 0..1 over the whole texture.
struct MeshVertex {
    Vec2 position;
    Color color;
    Vec2 uv;
};

}  // namespace hw
