#pragma once
// IS_InterAds: the interstitial format. Loads one interstitial at a time, shows it on request,
// logs its analytics events and reloads after each close or failure.
//
// A failed load retries after 5 + retryAttempt seconds of game clock, and retryAttempt grows by
// one per retry for the whole run (5, 6, 7, ... s). A close restarts the bridge's pacing delay
// and logs the interstitial's placement. Subscribes to the SDK's events on its first frame.

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Sequence.h"
#include "game/ads/AdsSdk.h"

namespace hw::platform {
struct AdError;
}

namespace VOLQ {

class IS_InterAds : public hw::ComponentT<IS_InterAds> {
  public:
    /// Placement of the interstitial being shown.
    std::string placement;
    bool IsShowing = false;
    /// Retries so far; never reset.
    int32_t retryAttempt = 0;

    /// Shows an interstitial when one is ready; runs `callback` (when given) right after, ready
    /// or not, never waiting for the close.
    void ShowInterstitialAd(const std::string& placement, const std::function<void()>& callback);
    /// Whether the SDK reports an interstitial ready.
    bool IsLoadInterstitialAd() const;
    /// Asks the SDK for an interstitial.
    void LoadInterstitial();

    void Start() override;
    void OnDestroy() override;

  private:
    void OnReady();
    void OnLoadFailed(const hw::platform::AdError& error);
    void OnOpened();
    void OnShowSucceeded();
    void OnShowFailed(const hw::platform::AdError& error);
    void OnClicked();
    void OnClosed();
    hw::Sequence retryLoadInterstitial();

    SdkSubscriptions subscriptions_;
};

/// Sends an ad event through the bridge's analytics sender.
void LogAdEvent(const std::string& name);

}  // namespace VOLQ
