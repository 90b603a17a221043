/*
 * Plays the appear sequence of a sprite object: apply start states, wait out the delay, tween to
 * the rest values, then report completion. Awake records the rest values, and both OnEnable and
 * Appear lead to Restart, which keeps a single sequence in apr. For an inactive object, Appear
 * parks its callback in the pending fields and lets OnEnable pick it up.
 */
#include "game/toolkit/ObjectAppear.h"

#include "engine/core/Engine.h"
#include "engine/tween/TweenSystem.h"
#include "game/toolkit/ToolkitSupport.h"

void ObjectAppear::Awake() {
    if (sr.Get() == nullptr)
        sr = hw::Handle<hw::SpriteRenderer>(GetComponent<hw::SpriteRenderer>());
    // The rest pose and alpha are read before a sequence applies start states; read later, they
    // would capture a displaced or transparent object.
    originPos = transform().localPosition();
    originAngles = transform().eulerAngles();
    if (const hw::SpriteRenderer* s = sr.Get()) originAlpha = s->color.a;
    duration = toolkit::NonNegative(duration, "ObjectAppear", gameObject(), "duration");
    appearDelay = toolkit::NonNegative(appearDelay, "ObjectAppear", gameObject(), "appearDelay");
}

void ObjectAppear::OnEnable() {
    if (activating_) {
        // Appear on a hidden object: the activation starts the one sequence, with its callback.
        Restart(std::move(pendingCallback_), pendingCallbackDelay_);
        // A moved-from std::function has an unspecified value, so it is emptied explicitly.
        pendingCallback_ = {};
        return;
    }
    if (playOnAwake) Restart({}, 0);
}

void ObjectAppear::OnDisable() {
    for (AppearAnim& a : anims) a.Stop();
}


void ObjectAppear::Appear(std::function<void()> appearedCallback, float appearedCallbackDelay) {
    if (!gameObject().activeInHierarchy()) {
        // The flag is up only around SetActive, which lets OnEnable recognise this activation and
        // play even when playOnAwake is false.
        activating_ = true;
        pendingCallback_ = std::move(appearedCallback);
        pendingCallbackDelay_ = appearedCallbackDelay;
        gameObject().SetActive(true);
        activating_ = false;
        pendingCallback_ = {};
        return;
    }
    Restart(std::move(appearedCallback), appearedCallbackDelay);
}

void ObjectAppear::Restart(std::function<void()> callback, float callbackDelay) {
    apr.Stop();
    apr = StartSequence(appear(std::move(callback), callbackDelay));
}

hw::Sequence ObjectAppear::appear(std::function<void()> callback, float callbackDelay) {
    // With randomDelay and an appearDelay of 2, the wait falls between 0 and 2 seconds.
    float delay = randomDelay ? engine().random().Range(0.0f, appearDelay) : appearDelay;
    hw::SpriteRenderer* s = sr.Get();
    if (fading && s != nullptr) s->color.a = 0;
    for (const AppearAnim& a : anims) a.ApplyStartState(transform());
    co_await hw::WaitSecondsUnscaled(delay);

    onStartEvt.Invoke();
    hw::TweenSystem& tweens = toolkit::Tweens();
    // The renderer is looked up again because it may have been destroyed during the wait.
    if (fading && (s = sr.Get()) != nullptr) {
        hw::Handle<hw::SpriteRenderer> target = sr;
        tweens
            .TweenFloat(
                hw::Handle<hw::Object>(target),
                [target] {
                    const hw::SpriteRenderer* r = target.Get();
                    return r != nullptr ? r->color.a : 0.0f;
                },
                [target](float a) {
                    if (hw::SpriteRenderer* r = target.Get()) r->color.a = a;
                },
                originAlpha, duration)
            .SetEase(hw::Ease::InQuad);
    }
    hw::Transform& t = transform();
    hw::Handle<hw::Transform> th(&t);
    for (AppearAnim& a : anims) {
        switch (a.appearType) {
            case EAppearType::scale:
                t.SetLocalScale(a.startValue);
                a.tweener = tweens.TweenScale(th, scaleTarget, duration);
                break;
            case EAppearType::rotate:
                t.SetLocalEulerAngles(a.startValue);
                a.tweener =
                    tweens.TweenLocalRotation(th, originAngles, duration, hw::RotateMode::Fast);
                break;
            // Unlike scale and rotate, move sets no start value here; its tween leaves from the
            // current position.
            case EAppearType::move:
                a.tweener = tweens.TweenLocalPosition(th, originPos, duration);
                break;
        }
        a.tweener.SetUnscaled();
        a.ApplyAppearEase(a.tweener);
    }

    // This wait runs alongside the tweens, so onFinishEvt fires after duration and the callback a
    // further callbackDelay later.
    co_await hw::WaitSecondsUnscaled(duration);
    onFinishEvt.Invoke();
    co_await hw::WaitSecondsUnscaled(callbackDelay);
    if (callback) callback();
}
