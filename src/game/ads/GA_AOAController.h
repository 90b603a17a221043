#pragma once
// GA_AOAController: the app-open ads in use. Initialised once by the bridge's start-up, it loads
// one ad at a time from the three ad-unit tiers (AppOpenAdManager::ID_TIER_1..3), shows the
// first ad of the run as soon as it has loaded, and later shows the loaded ad whenever the app
// returns to the foreground after the first 10 seconds of game clock. When all three tiers fail,
// the chain rests 30 seconds of unscaled time and starts again from tier 1 (a return to the
// foreground cuts the rest short). It ignores interstitial pacing and the other ad formats.
//
// SDK completions and ad events are handled on the main thread, forwarded with the SDK's
// next-frame executor before anything here is touched; a component gone by then ignores them.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Sequence.h"
#include "game/ads/AdsSdk.h"

namespace hw::platform {
class IAppOpenAd;
enum class AppState;
}  // namespace hw::platform

namespace VOLQ {

class GA_AOAController : public hw::ComponentT<GA_AOAController> {
  public:
    /// Game clock before which a return to the foreground shows nothing.
    static constexpr float kForegroundMinTime = 10.0f;
    /// Unscaled seconds the tier chain rests after all three tiers failed.
    static constexpr float kRestSec = 30.0f;

    std::shared_ptr<hw::platform::IAppOpenAd> appOpenAd;
    bool inited = false;
    bool firstOpen = false;
    bool isLoading = false;
    /// Tier being tried: 0, 1, 2.
    int32_t adId = 0;
    std::string currentAUId;
    /// The rest before the chain restarts, while it runs.
    hw::SequenceHandle wait;
    bool isShowingAd = false;

    GA_AOAController() = default;
    /// A copy starts afresh: ads and requests belong to the original.
    GA_AOAController(const GA_AOAController& o) : hw::ComponentT<GA_AOAController>(o) {}

    bool IsAppOpenAdAvailable() const { return appOpenAd != nullptr; }

    void Init();
    void ShowAppOpenAd();
    void RequestAndLoadAppOpenAd();
    void DestroyAppOpenAd();

    void Awake() override;
    void OnDestroy() override;

  private:
    void HandleInitCompleteAction();
    void OnAdLoaded(std::shared_ptr<hw::platform::IAppOpenAd> ad,
                    const std::optional<std::string>& error);
    void reload();
    hw::Sequence waitToReload();
    void OnAppStateChanged(hw::platform::AppState state);
    void SubscribeAdHandlers(hw::platform::IAppOpenAd& ad);

    SdkSubscriptions subscriptions_;
};

}  // namespace VOLQ
