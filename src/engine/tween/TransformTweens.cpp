// Transform bindings of TweenSystem, apart from the generic core so that the tween module
// links without the scene code when only plain values are tweened.

#include "engine/core/Transform.h"
#include "engine/tween/TweenSystem.h"

namespace hw {

// The callbacks capture the handle, not a pointer, and resolve it on each call, so a destroyed
// Transform is never written. The handle is also the tween's target, which lets the system end the
// tween and StopAll find it.
TweenHandle TweenSystem::TweenPosition(Handle<Transform> t, Vec3 to, float durationSec) {
    return TweenVec3(
        t, [t] { return t ? t->position() : Vec3{}; },
        [t](Vec3 v) {
            if (Transform* tr = t.Get()) tr->SetPosition(v);
        },
        to, durationSec);
}

TweenHandle TweenSystem::TweenLocalPosition(Handle<Transform> t, Vec3 to, float durationSec) {
    return TweenVec3(
        t, [t] { return t ? t->localPosition() : Vec3{}; },
        [t](Vec3 v) {
            if (Transform* tr = t.Get()) tr->SetLocalPosition(v);
        },
        to, durationSec);
}

// The fallback scale is one, the neutral value, where the position tweens use zero.
TweenHandle TweenSystem::TweenScale(Handle<Transform> t, Vec3 to, float durationSec) {
    return TweenVec3(
        t, [t] { return t ? t->localScale() : Vec3::One(); },
        [t](Vec3 v) {
            if (Transform* tr = t.Get()) tr->SetLocalScale(v);
        },
        to, durationSec);
}

// Going through TweenAngles makes `mode` count: Fast from 350 to 10 degrees turns through 370,
// then writes 10.
TweenHandle TweenSystem::TweenLocalRotation(Handle<Transform> t, Vec3 toEulerDeg, float durationSec,
                                            RotateMode mode) {
    return TweenAngles(
        t, [t] { return t ? t->localEulerAngles() : Vec3{}; },
        [t](Vec3 v) {
            if (Transform* tr = t.Get()) tr->SetLocalEulerAngles(v);
        },
        toEulerDeg, durationSec, mode);
}

// The swing is added to the rotation read at the start and ends back on it, so a punch begun
// during another takes the current tilt as its rest.
TweenHandle TweenSystem::PunchRotation(Handle<Transform> t, Vec3 punchDeg, float durationSec,
                                       int vibrato, float elasticity) {
    return PunchVec3(
        t, [t] { return t ? t->localEulerAngles() : Vec3{}; },
        [t](Vec3 v) {
            if (Transform* tr = t.Get()) tr->SetLocalEulerAngles(v);
        },
        punchDeg, durationSec, vibrato, elasticity);
}

}  // namespace hw
