#include "game/toolkit/RotateUI.h"

#include <cmath>

#include "engine/core/Engine.h"

void RotateUI::Update() {
    // fmod keeps the sign of the dividend, so the angle never leaves one turn.
    angles.z = std::fmod(angles.z + speed * engine().clock().deltaTime(), 360.0f);
    hw::Transform& t = transform();
    hw::Vec3 local = t.localEulerAngles();
    t.SetLocalEulerAngles({angles.x, angles.y, local.z});
    t.SetRotationZ(angles.z);
}
