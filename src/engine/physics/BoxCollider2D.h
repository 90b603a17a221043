#pragma once
// Box collider: a rectangle of `size` (local units, default (1, 1)) centred on the offset;
// it turns and scales with the transform. A box of zero width or height touches nothing.

#include "engine/physics/Collider2D.h"

namespace hw {

class BoxCollider2D final : public ComponentT<BoxCollider2D, Collider2D> {
  public:
    Vec2 size() const { return size_; }
    void SetSize(Vec2 size);

  protected:
    void FillShape(ColliderDef& def) const override;

  private:
    Vec2 size_{1, 1};
};

}  // namespace hw
