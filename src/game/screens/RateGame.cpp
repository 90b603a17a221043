/*
 * Counts checks, opens the rating prompt when the count and the stored day allow it, and acts on
 * the confirmed star. CheckRate prepares both panels before it activates the object, and OnEnable
 * then presets the stars; a tap goes through _Rate and the confirm button through confirmRate. The
 * rated flag and the last day live in the preferences, the play count and the chosen star only in
 * the component.
 */
#include "game/screens/RateGame.h"

#include <spdlog/spdlog.h>

#include <charconv>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/prefs/Preferences.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "game/data/RetentionClock.h"
#include "game/screens/IAReviewManager.h"
#include "game/toolkit/Services.h"

bool RateGame::rated() const {
    return Services::prefs != nullptr && Services::prefs->GetInt(kRatedKey, 0) == 1;
}

void RateGame::rated(bool value) {
    if (Services::prefs != nullptr) Services::prefs->SetInt(kRatedKey, value ? 1 : 0);
}

int64_t RateGame::lastCheck() const {
    if (Services::prefs == nullptr) return 0;
    const std::string text = Services::prefs->GetString(kLastCheckKey, "");
    int64_t day = 0;
    const char* end = text.data() + text.size();
    auto [at, ec] = std::from_chars(text.data(), end, day);
    // Damaged text must not block the prompt for ever (a huge number) or crash: it is "never".
    if (text.empty() || ec != std::errc{} || at != end) {
        if (!text.empty())
            spdlog::warn("rating prompt: stored {} '{}' is not a day number; taken as never",
                         kLastCheckKey, text);
        return 0;
    }
    return day;
}

void RateGame::lastCheck(int64_t day) {
    if (Services::prefs != nullptr) Services::prefs->SetString(kLastCheckKey, std::to_string(day));
}

void RateGame::ratePoint(int value) {
    _ratePoint = value;
    // With value 3, toggles 0 to 3 go on and toggle 4 goes off. Setting them without notifying
    // keeps this loop from coming back through _Rate.
    for (size_t i = 0; i < toggles.size(); ++i)
        if (hw::Toggle* t = toggles[i].Get()) t->SetIsOnWithoutNotify(static_cast<int>(i) <= value);
}

bool RateGame::CheckRate() {
    if (rated()) return false;
    ++playCount_;
    // With maxPlayCount 8, calls 1 to 7 stop here. The count is not reset, so from the 8th call on
    // only the day test holds the prompt back.
    if (playCount_ < maxPlayCount) return false;
    const int64_t today = RetentionClock::Manager().today();
    if (today <= lastCheck()) return false;
    lastCheck(today);
    if (hw::GameObject* p = ratePanel.Get()) p->SetActive(true);
    if (hw::GameObject* p = thanksPanel.Get()) p->SetActive(false);
    gameObject().SetActive(true);
    return true;
}

void RateGame::_Rate(int point) {
    ratePoint(point);
    if (hw::Button* b = rateBtn.Get()) b->SetInteractable(true);
}

void RateGame::Awake() {
    if (hw::Button* b = rateBtn.Get()) {
        // The listener keeps a handle instead of `this`, so a click after the component is gone
        // does nothing.
        hw::Handle<RateGame> self = handle();
        b->onClick.AddListener([self] {
            if (RateGame* r = self.Get()) r->confirmRate();
        });
    }
}

void RateGame::OnEnable() {
    if (rated()) {
        gameObject().SetActive(false);
        return;
    }
    ratePoint(3);
    if (hw::Button* b = rateBtn.Get()) b->SetInteractable(false);
}

void RateGame::confirmRate() {
    // Stars count from 0, so 3 and 4 mean four and five stars. This branch leaves rated() unset.
    if (_ratePoint >= 3) {
        if (IAReviewManager* review = IAReviewManager::instance())
            review->RequestReview();
        else
            spdlog::warn("rating prompt: no review manager in the scene; nothing to hand over to");
        gameObject().SetActive(false);
        return;
    }
    thankYou();
}

void RateGame::thankYou() {
    rated(true);
    if (hw::GameObject* p = ratePanel.Get()) p->SetActive(false);
    if (hw::GameObject* p = thanksPanel.Get()) p->SetActive(true);
}
