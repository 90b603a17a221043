#pragma once
// The names of the ad events sent to analytics. Every value equals its name: dashboards and the
// attribution side key on these exact strings.

namespace VOLQ {

struct VolqEvents {
    static constexpr const char* INTER_AD_LOAD_FAIL = "INTER_AD_LOAD_FAIL";
    static constexpr const char* INTER_AD_DISPLAY_FAIL = "INTER_AD_DISPLAY_FAIL";
    static constexpr const char* INTER_AD_DISPLAYED = "INTER_AD_DISPLAYED";
    static constexpr const char* INTER_AD_CLICKED = "INTER_AD_CLICKED";
    static constexpr const char* REWARD_AD_LOAD_FAIL = "REWARD_AD_LOAD_FAIL";
    static constexpr const char* REWARD_AD_DISPLAY_FAIL = "REWARD_AD_DISPLAY_FAIL";
    static constexpr const char* REWARD_AD_DISPLAYED = "REWARD_AD_DISPLAYED";
    static constexpr const char* REWARD_AD_CLICKED = "REWARD_AD_CLICKED";
    static constexpr const char* REWARD_AD_COMPLETED = "REWARD_AD_COMPLETED";
};

}  // namespace VOLQ
