/*
 * Times a notice in one sequence on unscaled time, so slowing or stopping game time does not hold
 * it up.
 */
#include "game/ads/PreInterUI.h"

#include "engine/core/Engine.h"

namespace VOLQ {

void PreInterUI::Show(std::function<void()> callback) {
    gameObject().SetActive(true);
    StartSequence(countdown(std::move(callback)));
}

void PreInterUI::Disable() {
    gameObject().SetActive(false);
}

hw::Sequence PreInterUI::countdown(std::function<void()> callback) {
    float t = duration;
    while (t > 0) {
        t -= engine().clock().unscaledDeltaTime();
        co_await hw::NextFrame{};
    }
    // A duration of zero or less skips the first loop and gets here without waiting a frame.
    if (callback) callback();
    t = 1;
    while (t > 0) {
        t -= engine().clock().unscaledDeltaTime();
        co_await hw::NextFrame{};
    }
    Disable();
}

}  // namespace VOLQ
