/*
 * Keeps the radius here and forwards each change to the world collider; without one, FillShape
 * supplies it at creation.
 */
#include "engine/physics/CircleCollider2D.h"

#include "engine/physics/PhysicsWorld.h"

namespace hw {

void CircleCollider2D::SetRadius(float radius) {
    radius_ = radius;
    if (PhysicsWorld* w = world()) w->SetCircleRadius(colliderId(), radius);
}

void CircleCollider2D::FillShape(ColliderDef& def) const {
    def.shape = ColliderShape::Circle;
    def.radius = radius_;
}

}  // namespace hw
