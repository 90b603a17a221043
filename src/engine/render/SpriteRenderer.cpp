/*
 * Turns a sprite component into one world draw command, skipping it when there is no texture or it
 * is fully transparent.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/core/Transform.h"

namespace hw {

Vec2 SpriteRenderer::DrawnSize() const {
    if (size.x != 0 || size.y != 0) return size;
    // A 256x128 source at 100 pixels per unit is drawn 2.56 by 1.28 units.
    float ppu = pixelsPerUnit > 0 ? pixelsPerUnit : kDefaultPixelsPerUnit;
    return {sprite.src.w / ppu, sprite.src.h / ppu};
}

void SpriteRenderer::Submit(DrawList& world) {
    if (!sprite.Valid() || color.a <= 0) return;
    world.AddSprite(sprite, transform().localToWorldMatrix(), DrawnSize(), color, sortKey(), flipX,
                    textureOffset);
}

}  // namespace hw
