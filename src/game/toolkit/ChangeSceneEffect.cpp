#include "game/toolkit/ChangeSceneEffect.h"

#include "engine/core/Engine.h"
#include "game/toolkit/AppearAnim.h"
#include "game/toolkit/ToolkitSupport.h"

namespace {

// One frame's step of a fade of `duration` seconds; a zero duration covers at once (and
// avoids 0/0 when a frame took no time).
float FadeStep(float dt, float duration) {
    return duration > 0 ? dt / duration : 1.0f;
}

}  // namespace

void ChangeSceneEffect::Play(float duration, float duration1,
                             std::function<void()> fullBlindCallback) {
    // A negative duration would step away from the target and never end the cover.
    duration = toolkit::NonNegative(duration, "ChangeSceneEffect", gameObject(), "duration");
    duration1 = toolkit::NonNegative(duration1, "ChangeSceneEffect", gameObject(), "duration1");
    gameObject().SetActive(true);
    StartSequence(cover(duration, duration1, std::move(fullBlindCallback)));
}

void ChangeSceneEffect::SetOpacity(float a) {
    if (hw::Image* img = image.Get()) img->color.a = a;
}

hw::Sequence ChangeSceneEffect::cover(float duration, float duration1,
                                      std::function<void()> callback) {
    const hw::Clock& clock = engine().clock();
    float alpha = 0;
    SetOpacity(alpha);
    do {
        alpha = MoveTowards(alpha, 1, FadeStep(clock.unscaledDeltaTime(), duration));
        SetOpacity(alpha);
        co_await hw::NextFrame{};
    } while (alpha < 1);
    if (callback) callback();
    do {
        alpha = MoveTowards(alpha, 0, FadeStep(clock.unscaledDeltaTime(), duration1));
        SetOpacity(alpha);
        co_await hw::NextFrame{};
    } while (alpha > 0);
    gameObject().SetActive(false);
}
