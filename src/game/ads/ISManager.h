#pragma once
// ISManager: starts the ad-mediation SDK with the player's consent and forwards every paid
// impression to analytics (AnalyticsRevenueAds) and attribution (AFAdRevenue). The three format
// components do the rest. Init runs once, from the bridge's start-up.
//
// Consent: the preference "IronSource_Consent" written by the consent popup, 1 agreed, 2
// declined; the SDK gets consent only for 1 (declined and never asked both mean no).
// The app key: the authored `appKey`, else the product setting "ads.appKey" (never logged).
//
// Authored: appKey, bannerAdsController, interAdsController, rewardAdsController.

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "game/ads/AdsSdk.h"

namespace hw::platform {
struct ImpressionData;
}

namespace VOLQ {

class IS_BannerAds;
class IS_InterAds;
class IS_RewardAds;

class ISManager : public hw::ComponentT<ISManager> {
  public:
    static constexpr const char* kConsentKey = "IronSource_Consent";

    std::string appKey;
    hw::Handle<IS_BannerAds> bannerAdsController;
    hw::Handle<IS_InterAds> interAdsController;
    hw::Handle<IS_RewardAds> rewardAdsController;

    /// An interstitial or a rewarded video is on screen.
    bool IsShowingAd() const;

    void Init();
    void ShowRewardAd(const std::string& placement, const std::function<void()>& callback);
    // Plain forwards to the format components (the game goes through the bridge instead).
    void ShowInterAd(const std::string& placement, const std::function<void()>& callback);
    void ShowBannerAd();
    void HideBanner();

    void OnDestroy() override;

  private:
    void OnSdkInitializationCompleted();
    void OnImpressionSuccess(const hw::platform::ImpressionData& data);
    void OnImpressionDataReady(const hw::platform::ImpressionData& data);

    SdkSubscriptions subscriptions_;
};

/// The format components behind a bridge's wrapper link (null when any link is missing).
IS_InterAds* InterAds(const hw::Handle<ISManager>& manager);
IS_RewardAds* RewardAds(const hw::Handle<ISManager>& manager);
IS_BannerAds* BannerAds(const hw::Handle<ISManager>& manager);

}  // namespace VOLQ
