#pragma once
// IS_BannerAds: the banner at the bottom of the screen. It displays itself as soon as one has
// loaded; a failed load, or a show with nothing loaded, schedules another load 3 seconds later
// (game clock) until one loads. In recording mode nothing is loaded or displayed. Subscribes to
// the SDK's events on its first frame.

#include "engine/core/Component.h"
#include "game/ads/AdsSdk.h"

namespace hw::platform {
struct AdError;
}

namespace VOLQ {

class IS_BannerAds : public hw::ComponentT<IS_BannerAds> {
  public:
    static constexpr float kRetrySec = 3.0f;

    bool bannerAdsAvailable = false;
    bool IsShowing = false;

    void LoadBanner();
    void RetryLoadBannerAds();
    void ShowBanner();
    void HideBanner();

    void Start() override;
    void OnDestroy() override;

  private:
    void OnLoaded();
    void OnLoadFailed(const hw::platform::AdError& error);

    SdkSubscriptions subscriptions_;
};

}  // namespace VOLQ
