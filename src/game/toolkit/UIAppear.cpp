/*
 * Plays the appear and close sequences of a UI element, combining transform tweens with an opacity
 * that the coroutines step by hand on unscaled time. Activation starts the appear sequence through
 * OnEnable; Appear on a hidden element only parks its callback and activates it. Close first
 * cancels running sequences and tweens, then sends the element back to its start values. Both
 * directions share the anims list, whose tweeners hold the running tweens, and the canvas group.
 */
#include "game/toolkit/UIAppear.h"

#include <spdlog/spdlog.h>

#include "engine/core/Engine.h"
#include "engine/tween/TweenSystem.h"
#include "game/toolkit/Services.h"
#include "game/toolkit/ToolkitSupport.h"

void UIAppear::Awake() {
    // Taken before a start state can shift the element; both the appear and the close movement are
    // measured from it.
    originPos = transform().localPosition();
    // Opacity is written through a canvas group, so one is added when neither the field nor the
    // object provides it.
    if (canvasGroup.Get() == nullptr) {
        hw::CanvasGroup* g = GetComponent<hw::CanvasGroup>();
        if (g == nullptr) g = gameObject().AddComponent<hw::CanvasGroup>();
        canvasGroup = g->handle();
    }
    duration = toolkit::NonNegative(duration, "UIAppear", gameObject(), "duration");
    closeDuration = toolkit::NonNegative(closeDuration, "UIAppear", gameObject(), "closeDuration");
    appearDelay = toolkit::NonNegative(appearDelay, "UIAppear", gameObject(), "appearDelay");
}

// Takes over whatever Appear parked. On a plain activation the pending values are empty, so the
// sequence plays without a callback.
void UIAppear::OnEnable() {
    float delay = pendingCallbackDelay_;
    pendingCallbackDelay_ = 0;
    StartSequence(appear(std::move(pendingCallback_), delay));
    pendingCallback_ = {};
}

void UIAppear::OnDisable() {
    StopTweens();
}


float UIAppear::opacity() const {
    const hw::CanvasGroup* g = canvasGroup.Get();
    return g != nullptr ? g->alpha : 1.0f;
}

void UIAppear::SetOpacity(float a) {
    if (hw::CanvasGroup* g = canvasGroup.Get()) g->alpha = a;
}

void UIAppear::Appear(std::function<void()> appearedCallback, float appearedCallbackDelay) {
    if (!gameObject().activeInHierarchy()) {
        // Showing the element starts its appear sequence (OnEnable); hand it the callback
        // instead of running a second sequence that would add a move offset twice.
        pendingCallback_ = std::move(appearedCallback);
        pendingCallbackDelay_ = appearedCallbackDelay;
        gameObject().SetActive(true);
        // Drops anything OnEnable did not take, so a later activation cannot fire an old callback.
        pendingCallback_ = {};
        pendingCallbackDelay_ = 0;
        return;
    }
    StartSequence(appear(std::move(appearedCallback), appearedCallbackDelay));
}

void UIAppear::Close(std::function<void()> onClosedCallback, bool disable, float delay) {
    // An element that is already hidden returns here, and the closed callback is not called.
    if (!gameObject().activeInHierarchy()) return;
    // Both must stop before closing: a running appear sequence would keep raising the opacity, and
    // its tweens would compete for the same transform.
    StopAllSequences();
    StopTweens();
    StartSequence(close(std::move(onClosedCallback), disable, delay));
}

void UIAppear::StopTweens() {
    for (AppearAnim& a : anims) a.Stop();
}

void UIAppear::StartAppearTweens() {
    hw::TweenSystem& tweens = toolkit::Tweens();
    hw::Transform& t = transform();
    hw::Handle<hw::Transform> th(&t);
    for (AppearAnim& a : anims) {
        switch (a.appearType) {
            case EAppearType::scale:
                t.SetLocalScale(a.startValue);
                a.tweener = tweens.TweenScale(th, {1, 1, 1}, duration);
                break;
            case EAppearType::rotate: {
                t.SetLocalEulerAngles(a.startValue);
                // Without animation the element ends upright whatever its turn mode: an added
                // turn of zero would leave it at its start angles.
                const hw::RotateMode mode =
                    tweens.CompletesAtOnce() ? hw::RotateMode::Fast : a.rotateMode;
                a.tweener = tweens.TweenLocalRotation(th, {0, 0, 0}, duration, mode);
                break;
            }
            // No start value is set here; the tween leaves from the current position.
            case EAppearType::move:
                a.tweener = tweens.TweenLocalPosition(th, originPos, duration);
                break;
        }
        a.tweener.SetUnscaled();
        a.ApplyAppearEase(a.tweener);
    }
}

// Tweens leave from wherever the element is now, so a close that interrupts an appear does not
// jump.
void UIAppear::StartCloseTweens() {
    hw::TweenSystem& tweens = toolkit::Tweens();
    hw::Transform& t = transform();
    hw::Handle<hw::Transform> th(&t);
    for (AppearAnim& a : anims) {
        switch (a.appearType) {
            case EAppearType::scale:
                a.tweener = tweens.TweenScale(th, a.startValue, closeDuration);
                break;
            case EAppearType::rotate:
                a.tweener = tweens.TweenLocalRotation(th, a.startValue, closeDuration,
                                                      hw::RotateMode::Fast);
                break;
            case EAppearType::move:
                // The start value is an offset from rest: rest y 100 with an offset of -50 closes
                // at y 50.
                a.tweener = tweens.TweenLocalPosition(th, originPos + a.startValue, closeDuration);
                break;
        }
        a.tweener.SetUnscaled();
        a.tweener.SetEase(a.closeEase);
    }
}

hw::Sequence UIAppear::appear(std::function<void()> callback, float callbackDelay) {
    // The element is invisible and in its start pose throughout the delay, so it does not flash at
    // rest before animating.
    SetOpacity(0);
    for (const AppearAnim& a : anims) a.ApplyStartState(transform());
    co_await hw::WaitSecondsUnscaled(appearDelay);

    onStartEvt.Invoke();
    StartAppearTweens();
    // Without fading the element is fully visible from here, and the steps below leave it at 1.
    SetOpacity(fading ? 0.0f : 1.0f);
    const hw::Clock& clock = engine().clock();
    // Frame by frame, as a wait: the frame the tweens start in takes no time from them.
    for (float remaining = duration; remaining > 0;) {
        co_await hw::NextFrame{};
        float dt = clock.unscaledDeltaTime();
        remaining -= dt;
        // The factor 2 completes the fade in half the duration: with duration 0.5 and dt 0.1 the
        // step is 0.4, giving 0.4, 0.8, 1. A duration of 0 skips the loop, so it never divides by
        // zero.
        SetOpacity(MoveTowards(opacity(), 1, 2 / duration * dt));
    }
    SetOpacity(1);
    onFinishEvt.Invoke();

    co_await hw::WaitSecondsUnscaled(callbackDelay);
    if (callback) callback();
}

hw::Sequence UIAppear::close(std::function<void()> callback, bool disable, float delay) {
    co_await hw::WaitSecondsUnscaled(delay);
    StartCloseTweens();
    // The wait for closeDuration belongs to the fade; without fading the code goes straight on to
    // zero opacity.
    if (fading) {
        const hw::Clock& clock = engine().clock();
        for (float remaining = closeDuration; remaining > 0;) {
            co_await hw::NextFrame{};
            float dt = clock.unscaledDeltaTime();
            remaining -= dt;
            // This fade spans the whole duration: closeDuration 0.5 and dt 0.1 lower the opacity
            // by 0.2 per frame.
            SetOpacity(MoveTowards(opacity(), 0, dt / closeDuration));
        }
    }
    SetOpacity(0);
    // Deactivation precedes the callback, so the callback finds the element already closed.
    if (disable) gameObject().SetActive(false);
    if (callback) callback();
}
