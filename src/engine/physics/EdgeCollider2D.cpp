/*
 * Keeps its own copy of the points, so the caller's span may end, and gives that copy to the world
 * now or at creation.
 */
#include "engine/physics/EdgeCollider2D.h"

#include "engine/physics/PhysicsWorld.h"

namespace hw {

void EdgeCollider2D::SetPoints(std::span<const Vec2> points, bool loop) {
    points_.assign(points.begin(), points.end());
    loop_ = loop;
    if (PhysicsWorld* w = world()) w->SetPoints(colliderId(), points_, loop);
}

void EdgeCollider2D::FillShape(ColliderDef& def) const {
    def.shape = ColliderShape::Edge;
    def.points = points_;
    def.loop = loop_;
}

}  // namespace hw
