#pragma once
// LoopAnim: an endless breathing pulse of the object's scale while it is shown (game clock):
// rest for `delay`, then grow to originSize x toRatio over startDuration and shrink back over
// endDuration, again and again. Hiding stops the pulse where it stands; showing starts over.
//
// On an element that also carries a UIAppear, `delay` is that element's appearDelay +
// duration, so the pulse starts once it has fully come in.
//
// Authored: delay, originSize (zero: the object's local scale when created), toRatio,
// startDuration, endDuration, startEase, endEase (Unset selects startAC / endAC), loopX, loopY.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenHandle.h"

class LoopAnim : public hw::ComponentT<LoopAnim> {
  public:
    float delay = 0.3f;
    hw::Vec3 originSize{0, 0, 0};
    float toRatio = 1.1f;
    float startDuration = 0.25f;
    float endDuration = 0.38f;
    hw::Ease startEase = hw::Ease::Linear;
    hw::Ease endEase = hw::Ease::Linear;
    hw::AnimationCurve startAC;
    hw::AnimationCurve endAC;
    bool loopX = true;
    bool loopY = true;
    hw::Vec3 toSize{1, 1, 1};
    hw::TweenHandle tweener;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    hw::Sequence pulse();
};
