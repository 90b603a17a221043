#pragma once
// Circle collider: `radius` (local units, default 0.5) around the offset; it stays round and
// scales with the larger of the transform's two axis scales.

#include "engine/physics/Collider2D.h"

namespace hw {

class CircleCollider2D final : public ComponentT<CircleCollider2D, Collider2D> {
  public:
    float radius() const { return radius_; }
    void SetRadius(float radius);

  protected:
    void FillShape(ColliderDef& def) const override;

  private:
    float radius_ = 0.5f;
};

}  // namespace hw
