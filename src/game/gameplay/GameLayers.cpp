#include "game/gameplay/GameLayers.h"

#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics2D.h"

// Default against Walker is not switched off here: the first list leaves out kLayerWalker, the
// pair that pickups depend on.
void ApplyGameLayerCollisions() {
    for (int other : {kLayerDefault, kLayerWall, kLayerHouse, kLayerTrap})
        hw::Physics2D::IgnoreLayerCollision(kLayerDefault, other, true);
    for (int layer = 0; layer < hw::LayerMask::kLayerCount; ++layer)
        hw::Physics2D::IgnoreLayerCollision(kLayerWalkerTouch, layer, true);
}
