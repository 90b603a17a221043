/*
 * Drives the pulse from one coroutine started on enable, which alternates a growing and a
 * shrinking tween and polls the current one frame by frame. Awake settles the rest size and the
 * timings that the coroutine reads.
 */
#include "game/toolkit/LoopAnim.h"

#include "engine/core/Engine.h"
#include "game/toolkit/AppearAnim.h"
#include "game/toolkit/ToolkitSupport.h"
#include "game/toolkit/UIAppear.h"

void LoopAnim::Awake() {
    if (originSize.x == 0 && originSize.y == 0 && originSize.z == 0)
        originSize = transform().localScale();
    // On an element that comes in with an appear animation the pulse waits until it is in.
    if (const UIAppear* appear = GetComponent<UIAppear>())
        delay = appear->appearDelay + appear->duration;
    delay = toolkit::NonNegative(delay, "LoopAnim", gameObject(), "delay");
    startDuration = toolkit::NonNegative(startDuration, "LoopAnim", gameObject(), "startDuration");
    endDuration = toolkit::NonNegative(endDuration, "LoopAnim", gameObject(), "endDuration");
}

void LoopAnim::OnEnable() {
    StartSequence(pulse());
}

void LoopAnim::OnDisable() {
    tweener.Stop();
}

hw::Sequence LoopAnim::pulse() {
    // An axis that is switched off targets its rest size: ratio 1.1 with loopY false takes (1, 1)
    // to (1.1, 1).
    toSize.x = loopX ? originSize.x * toRatio : originSize.x;
    toSize.y = loopY ? originSize.y * toRatio : originSize.y;
    co_await hw::WaitSeconds(delay);
    // A stopped tween leaves the scale mid-pulse, so a restart returns to rest first.
    transform().SetLocalScale(originSize);
    hw::TweenSystem& tweens = toolkit::Tweens();
    if (tweens.CompletesAtOnce()) co_return;  // nothing would move; do not loop without waiting
    hw::Handle<hw::Transform> th(&transform());
    for (;;) {
        tweener = tweens.TweenScale(th, toSize, startDuration);
        ApplyEaseOrCurve(tweener, startEase, startAC);
        while (tweener.IsActive()) co_await hw::NextFrame{};
        tweener = tweens.TweenScale(th, originSize, endDuration);
        ApplyEaseOrCurve(tweener, endEase, endAC);
        while (tweener.IsActive()) co_await hw::NextFrame{};
    }
}
