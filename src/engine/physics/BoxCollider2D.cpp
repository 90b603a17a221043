/*
 * Keeps the box size here and passes it on to the world collider, once there is one.
 */
#include "engine/physics/BoxCollider2D.h"

#include "engine/physics/PhysicsWorld.h"

namespace hw {

void BoxCollider2D::SetSize(Vec2 size) {
    size_ = size;
    if (PhysicsWorld* w = world()) w->SetBoxSize(colliderId(), size);
}

void BoxCollider2D::FillShape(ColliderDef& def) const {
    def.shape = ColliderShape::Box;
    def.size = size_;
}

}  // namespace hw
