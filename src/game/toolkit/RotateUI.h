#pragma once
// RotateUI: a constant spin about the view axis (game clock). The stored angle stays within
// one turn: (-360, 0] for a negative speed started at 0, [0, 360) for a positive one.
//
// Authored: speed (degrees per second, negative turns clockwise), angles (start angles).

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class RotateUI : public hw::ComponentT<RotateUI> {
  public:
    float speed = -150;
    hw::Vec3 angles;

    void Update() override;
};
