#include "game/toolkit/ChangeSceneEffect.h"

#include <algorithm>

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

void ChangeSceneEffect::OnDisable() {
    // Leaving the active hierarchy stopped every cover's sequence, so none is under way now
    // (a disabled component's sequences run on).
    if (!gameObject().activeInHierarchy()) covers_.clear();
}

void ChangeSceneEffect::SetCoverAlpha(uint32_t id, float alpha) {
    for (Cover& c : covers_)
        if (c.id == id) c.alpha = alpha;
    ShowOpacity();
}

void ChangeSceneEffect::EndCover(uint32_t id) {
    std::erase_if(covers_, [id](const Cover& c) { return c.id == id; });
    ShowOpacity();
}

void ChangeSceneEffect::ShowOpacity() {
    float a = 0;
    for (const Cover& c : covers_) a = std::max(a, c.alpha);
    if (hw::Image* img = image.Get()) img->color.a = a;
}

hw::Sequence ChangeSceneEffect::cover(float duration, float duration1,
                                      std::function<void()> callback) {
    const hw::Clock& clock = engine().clock();
    const uint32_t id = nextCoverId_++;
    covers_.push_back({id, 0});
    float alpha = 0;
    SetCoverAlpha(id, alpha);
    do {
        alpha = MoveTowards(alpha, 1, FadeStep(clock.unscaledDeltaTime(), duration));
        SetCoverAlpha(id, alpha);
        co_await hw::NextFrame{};
    } while (alpha < 1);
    if (callback) callback();
    do {
        alpha = MoveTowards(alpha, 0, FadeStep(clock.unscaledDeltaTime(), duration1));
        SetCoverAlpha(id, alpha);
        co_await hw::NextFrame{};
    } while (alpha > 0);
    EndCover(id);
    // Hiding the overlay would stop a cover that started beside this one.
    if (covers_.empty()) gameObject().SetActive(false);
}
