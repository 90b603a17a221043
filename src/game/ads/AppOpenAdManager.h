#pragma once
// The app-open ads' three ad-unit ids, and AppOpenAdManager: a second, self-contained way of
// showing app-open ads (one shared instance, started by AppOpenAdLauncher). No flow of the game
// starts it; GA_AOAController is the one in use.
//
// AppOpenAdManager walks the tiers 1, 2, 3 on load failures and then stops until the next
// LoadAOA (no timed retry); the first ad loaded in a run is shown at once; a closed or failed ad
// loads the next. SDK completions and ad events are handled on the main thread (forwarded with
// the SDK's next-frame executor).

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace hw::platform {
class IAppOpenAd;
}

namespace VOLQ {

class AppOpenAdManager {
  public:
    /// The ad-unit ids, tried in this order: product settings "appOpen.tier1.unitId" and so on
    /// (empty when not set: such a tier cannot load).
    static std::string ID_TIER_1();
    static std::string ID_TIER_2();
    static std::string ID_TIER_3();

    /// The shared instance, made on first use.
    static AppOpenAdManager& Instance();
    /// Drops the shared instance (tests; the next Instance makes a fresh one).
    static void ResetInstance();

    std::shared_ptr<hw::platform::IAppOpenAd> ad;
    /// Unscaled clock of the last successful load (kept, not read).
    double loadTime = 0;
    bool isShowingAd = false;
    bool showFirstOpen = false;
    /// 1 to 3.
    int32_t tierIndex = 1;

    bool IsAdAvailable() const { return ad != nullptr; }
    void LoadAOA();
    void LoadAd() { LoadAOA(); }
    void ShowAdIfAvailable();

  private:
    void OnLoaded(std::shared_ptr<hw::platform::IAppOpenAd> loaded,
                  const std::optional<std::string>& error);
    void Subscribe(hw::platform::IAppOpenAd& target);

    // Work posted to the next frame checks it: a reset instance ignores its old completions.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace VOLQ
