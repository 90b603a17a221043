#pragma once
// One authored appear animation of a screen element or world object: which property moves
// (scale, offset, rotation), from where (`startValue`), along which ease. The owning
// UIAppear / ObjectAppear decides where it goes.

#include "engine/core/Math.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenHandle.h"
#include "engine/tween/TweenSystem.h"

namespace hw {
class Transform;
}

enum class EAppearType { scale = 0, move = 1, rotate = 2 };

struct AppearAnim {
    EAppearType appearType = EAppearType::scale;
    /// Unset selects the curve `appearAC` instead.
    hw::Ease ease = hw::Ease::Unset;
    hw::Ease closeEase = hw::Ease::Unset;
    hw::AnimationCurve appearAC;
    /// Start scale, start angles (degrees) or start offset, by appearType.
    hw::Vec3 startValue{0, 0, 1};
    hw::RotateMode rotateMode = hw::RotateMode::Fast;
    /// The running tween (inactive before the first one and after it ended).
    hw::TweenHandle tweener;

    /// Stops the tween where it stands (no jump to the end).
    void Stop() { tweener.Stop(); }

    /// Puts `t` in this animation's start state: scale and angles are set, an offset is
    /// added to the current local position.
    void ApplyStartState(hw::Transform& t) const;
    /// The appear ease (or the curve when the ease is unset) on `h`.
    void ApplyAppearEase(const hw::TweenHandle& h) const;
};

/// Sets an authored ease, or the curve when the ease is unset (an empty curve falls back to
/// the default ease).
void ApplyEaseOrCurve(const hw::TweenHandle& h, hw::Ease ease, const hw::AnimationCurve& curve);

/// A value moved towards `target` by at most `maxStep`, landing on it when within reach.
float MoveTowards(float value, float target, float maxStep);
