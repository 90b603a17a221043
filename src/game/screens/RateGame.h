#pragma once
// RateGame: the store-rating prompt. After `maxPlayCount` checks in a run (level starts and
// home-screen openings), at most once per calendar day, it shows its star panel with four stars
// preselected and the confirm button disabled until the player taps a star. Four or five stars
// hand over to the in-app review (IAReviewManager) and the prompt may come back another day;
// one to three stars only thank the player, and the prompt never shows again.
//
// Stored: "rate_game" (1 once a low rating was given) and "last_check_rate" (the day number on
// which the prompt last opened, as decimal text; anything else counts as never).
//
// Authored: maxPlayCount, toggles (the star toggles in star order, each bound to _Rate with its
// 0-based index), ratePanel, thanksPanel, rateBtn.

#include <cstdint>
#include <vector>

#include "engine/core/Handle.h"
#include "game/data/RatingPrompt.h"

namespace hw {
class Button;
class GameObject;
class Toggle;
}  // namespace hw

class RateGame : public hw::ComponentT<RateGame, RatingPrompt> {
  public:
    static constexpr const char* kRatedKey = "rate_game";
    static constexpr const char* kLastCheckKey = "last_check_rate";

    int32_t maxPlayCount = 8;
    std::vector<hw::Handle<hw::Toggle>> toggles;
    hw::Handle<hw::GameObject> ratePanel;
    hw::Handle<hw::GameObject> thanksPanel;
    hw::Handle<hw::Button> rateBtn;

    /// True when it opened the rating prompt now.
    bool CheckRate() override;
    /// A star toggle was tapped: `point` is the 0-based star (0 = one star).
    void _Rate(int point);

    bool rated() const;
    void rated(bool value);
    /// The day the prompt last opened; 0 when never (or not a decimal integer).
    int64_t lastCheck() const;
    void lastCheck(int64_t day);
    int ratePoint() const { return _ratePoint; }
    /// Also lights each star toggle up to and including `value`.
    void ratePoint(int value);
    int32_t playCount() const { return playCount_; }

    void Awake() override;
    void OnEnable() override;

  private:
    void confirmRate();
    void thankYou();

    int _ratePoint = 0;
    int32_t playCount_ = 0;
};
