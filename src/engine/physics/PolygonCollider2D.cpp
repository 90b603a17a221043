/*
 * Keeps the outline on the component, copies it into collider definitions, and passes changes to
 * the physics world when there is one.
 */
#include "engine/physics/PolygonCollider2D.h"

#include "engine/physics/PhysicsWorld.h"

namespace hw {

void PolygonCollider2D::SetPoints(std::span<const Vec2> points) {
    points_.assign(points.begin(), points.end());
    if (PhysicsWorld* w = world()) w->SetPoints(colliderId(), points_);
}

void PolygonCollider2D::FillShape(ColliderDef& def) const {
    def.shape = ColliderShape::Polygon;
    def.points = points_;
}

}  // namespace hw
