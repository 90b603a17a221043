#pragma once
// Polygon collider: a simple outline (`points`, local units, either winding, shifted by the
// offset). Concave outlines are split into convex pieces once, when the points are set.

#include <span>
#include <vector>

#include "engine/physics/Collider2D.h"

namespace hw {

class PolygonCollider2D final : public ComponentT<PolygonCollider2D, Collider2D> {
  public:
    const std::vector<Vec2>& points() const { return points_; }
    void SetPoints(std::span<const Vec2> points);

  protected:
    void FillShape(ColliderDef& def) const override;

  private:
    std::vector<Vec2> points_;
};

}  // namespace hw
