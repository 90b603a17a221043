#pragma once
// GameConfig: the three remotely tunable ad-pacing numbers. They live in the preference store so
// the last fetched values survive restarts and work offline; a value never stored reads as its
// default. Without a preference store the defaults are used and nothing is kept.

#include <string_view>

namespace VOLQ {

class GameConfig {
  public:
    static constexpr std::string_view levelShowInterKey = "level_show_ads";
    static constexpr std::string_view interDelayKey = "time_show_ads";
    static constexpr std::string_view aoaDelayKey = "app_open_ad_delay";

    /// Lowest level index at which replays and result screens ask for interstitials.
    static int LevelShowInterAd();
    static void SetLevelShowInterAd(int value);
    /// Minimum seconds between the close of a full-screen ad and the next interstitial.
    static int IntersDelay();
    static void SetIntersDelay(int value);
    static int AOADelay();
    static void SetAOADelay(int value);
};

}  // namespace VOLQ
