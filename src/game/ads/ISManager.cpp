/*
 * Brings up the mediation SDK and connects it to the format components. Init passes on consent,
 * subscribes to the SDK-wide events and then starts the SDK; the completion event triggers the
 * first interstitial and banner loads. An impression that carries a network name goes to
 * AnalyticsRevenueAds and, through the bridge, to AFAdRevenue. The show and hide calls look their
 * component up through a handle each time, since the link may be empty.
 */
#include "game/ads/ISManager.h"

#include <spdlog/spdlog.h>

#include "engine/prefs/Preferences.h"
#include "game/ads/AFAdRevenue.h"
#include "game/ads/AnalyticsRevenueAds.h"
#include "game/ads/BridgeController.h"
#include "game/ads/IS_BannerAds.h"
#include "game/ads/IS_InterAds.h"
#include "game/ads/IS_RewardAds.h"
#include "game/toolkit/Services.h"
#include "platform/PlatformSettings.h"
#include "platform/ads/IAdMediation.h"

namespace VOLQ {

using hw::platform::AdUnit;
using hw::platform::IAdMediation;
using hw::platform::ImpressionData;

// Both links are resolved on each call, so callers must test the result for null and should not
// keep the pointer.
IS_InterAds* InterAds(const hw::Handle<ISManager>& manager) {
    ISManager* m = manager.Get();
    return m != nullptr ? m->interAdsController.Get() : nullptr;
}
IS_RewardAds* RewardAds(const hw::Handle<ISManager>& manager) {
    ISManager* m = manager.Get();
    return m != nullptr ? m->rewardAdsController.Get() : nullptr;
}
IS_BannerAds* BannerAds(const hw::Handle<ISManager>& manager) {
    ISManager* m = manager.Get();
    return m != nullptr ? m->bannerAdsController.Get() : nullptr;
}

// The banner is left out, so a visible banner alone gives false. Both flags are raised when a show
// is requested, so this can be true slightly before the ad appears.
bool ISManager::IsShowingAd() const {
    const IS_InterAds* inter = interAdsController.Get();
    const IS_RewardAds* reward = rewardAdsController.Get();
    return (inter != nullptr && inter->IsShowing) || (reward != nullptr && reward->IsShowing);
}

void ISManager::Init() {
    IAdMediation* sdk = AdMediation();
    if (sdk == nullptr) {
        spdlog::warn("ads: no ad-mediation SDK in this run; ads stay off");
        return;
    }
    // 1. Consent as the popup stored it.
    const int consent = Services::prefs != nullptr ? Services::prefs->GetInt(kConsentKey, 0) : 0;
    // Passed on before sdk->Init, so the choice is already in place when the SDK starts.
    sdk->SetConsent(consent == 1);

    // 2. The SDK-wide events.
    auto self = handle();
    // Subscribed before sdk->Init, so a completion raised during that call is not missed. The
    // lambdas capture a handle instead of `this`, so an event arriving after the component is gone
    // does nothing.
    auto& ev = sdk->events();
    subscriptions_.Add(sdk, ev.onSdkInitializationCompleted, [self] {
        if (ISManager* m = self.Get()) m->OnSdkInitializationCompleted();
    });
    subscriptions_.Add(sdk, ev.onImpressionSuccess, [self](const ImpressionData& d) {
        if (ISManager* m = self.Get()) m->OnImpressionSuccess(d);
    });
    subscriptions_.Add(sdk, ev.onImpressionDataReady, [self](const ImpressionData& d) {
        if (ISManager* m = self.Get()) m->OnImpressionDataReady(d);
    });

    // 3. Start it.
    const std::string key = !appKey.empty() ? appKey : ProductSettings().String("ads.appKey", "");
    sdk->Init(key, {AdUnit::RewardedVideo, AdUnit::Interstitial, AdUnit::Banner});
    sdk->ShouldTrackNetworkState(true);
    sdk->SetClientSideCallbacks(true);
    sdk->SetAdaptersDebug(false);
}

void ISManager::OnSdkInitializationCompleted() {
    IAdMediation* sdk = AdMediation();
    if (sdk == nullptr) return;
    spdlog::info("ads: mediation initialised");
    sdk->ValidateIntegration();
    // Starts the interstitial cycle; from here on IS_InterAds reloads by itself after a close or a
    // failure.
    if (IS_InterAds* inter = interAdsController.Get()) inter->LoadInterstitial();
    BridgeController* bridge = BridgeController::instance();
    const bool recording = bridge != nullptr && bridge->makeVideoQc;
    // Recording mode has to be tested here, because LoadBanner makes no such check itself.
    if (!recording)
        if (IS_BannerAds* banner = bannerAdsController.Get()) banner->LoadBanner();
}

void ISManager::OnImpressionSuccess(const ImpressionData& data) {
    spdlog::info("ads: impression success");
    spdlog::info("ads: impression data {}", data.allData);
    // Without a network name the impression cannot be attributed: neither side gets it.
    if (data.adNetwork.empty()) return;
    // Analytics does not depend on the bridge, attribution does: with no bridge or an empty
    // aFAdRevenue link, the impression still reaches analytics.
    AnalyticsRevenueAds::SendEvent(data);
    BridgeController* bridge = BridgeController::instance();
    if (AFAdRevenue* af = bridge != nullptr ? bridge->aFAdRevenue.Get() : nullptr)
        af->LogAdRevenue(data);
}

// Logging is enough here; forwarding the data too would count an impression twice when it raises
// both events.
void ISManager::OnImpressionDataReady(const ImpressionData& data) {
    spdlog::info("ads: impression data ready for {} ({})", data.adUnit, data.placement);
    spdlog::info("ads: impression data {}", data.allData);
}

void ISManager::ShowRewardAd(const std::string& placement, const std::function<void()>& callback) {
    spdlog::info("ads: show rewarded video '{}'", placement);
    // Without a reward component the callback is not run, so nothing is granted. ShowInterAd does
    // run its callback in that case, so the caller's flow continues.
    if (IS_RewardAds* reward = rewardAdsController.Get())
        reward->ShowRewardedAd(placement, callback);
}

void ISManager::ShowInterAd(const std::string& placement, const std::function<void()>& callback) {
    if (IS_InterAds* inter = interAdsController.Get())
        inter->ShowInterstitialAd(placement, callback);
    else if (callback)
        callback();
}

void ISManager::ShowBannerAd() {
    if (IS_BannerAds* banner = bannerAdsController.Get()) banner->ShowBanner();
}

void ISManager::HideBanner() {
    if (IS_BannerAds* banner = bannerAdsController.Get()) banner->HideBanner();
}

void ISManager::OnDestroy() {
    subscriptions_.Release(AdMediation());
}

}  // namespace VOLQ
