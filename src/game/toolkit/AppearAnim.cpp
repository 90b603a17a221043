/*
 * Applies an appear animation's start state and easing, and provides the step function that timed
 * fades build on.
 */
#include "game/toolkit/AppearAnim.h"

#include <cmath>

#include "engine/core/Transform.h"

void AppearAnim::ApplyStartState(hw::Transform& t) const {
    switch (appearType) {
        case EAppearType::scale:
            t.SetLocalScale(startValue);
            break;
        case EAppearType::rotate:
            t.SetLocalEulerAngles(startValue);
            break;
        case EAppearType::move:
            // Relative, unlike the other two cases: applying it twice shifts the object twice.
            t.SetLocalPosition(t.localPosition() + startValue);
            break;
    }
}

void AppearAnim::ApplyAppearEase(const hw::TweenHandle& h) const {
    ApplyEaseOrCurve(h, ease, appearAC);
}

void ApplyEaseOrCurve(const hw::TweenHandle& h, hw::Ease ease, const hw::AnimationCurve& curve) {
    if (ease == hw::Ease::Unset)
        h.SetCurve(curve);
    else
        h.SetEase(ease);
}

float MoveTowards(float value, float target, float maxStep) {
    // Returning the target itself avoids overshoot and lets callers compare exactly: 0.9 towards 1
    // with step 0.25 gives 1.
    if (std::fabs(target - value) <= maxStep) return target;
    return value + (target > value ? maxStep : -maxStep);
}
