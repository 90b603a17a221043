#pragma once
// Edge collider: a two-sided polyline through `points` (local units, shifted by the offset);
// with `loop` the last point joins the first. Edges have no inside: a query never starts in
// one.

#include <span>
#include <vector>

#include "engine/physics/Collider2D.h"

namespace hw {

class EdgeCollider2D final : public ComponentT<EdgeCollider2D, Collider2D> {
  public:
    const std::vector<Vec2>& points() const { return points_; }
    bool loop() const { return loop_; }
    void SetPoints(std::span<const Vec2> points, bool loop = false);

  protected:
    void FillShape(ColliderDef& def) const override;

  private:
    std::vector<Vec2> points_;
    bool loop_ = false;
};

}  // namespace hw
