#pragma once
// IS_RewardAds: the rewarded-video format. Videos load inside the SDK by themselves; this keeps
// the SDK's last availability report, shows a video on request and runs the pending success
// callback when the SDK reports the reward. A video closed before its reward leaves the callback
// pending (the next request replaces it) and still restarts the bridge's pacing delay.
// Subscribes to the SDK's events on its first frame.

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "game/ads/AdsSdk.h"

namespace hw::platform {
struct AdError;
struct RewardPlacement;
}  // namespace hw::platform

namespace VOLQ {

class IS_RewardAds : public hw::ComponentT<IS_RewardAds> {
  public:
    bool IsShowing = false;
    /// The SDK's last rewarded-availability report.
    bool IsAvailable = false;
    /// The pending reward callback (empty: none).
    std::function<void()> successCallback;

    IS_RewardAds() = default;
    /// A copy starts with nothing pending and no availability report of its own.
    IS_RewardAds(const IS_RewardAds& o) : hw::ComponentT<IS_RewardAds>(o) {}

    /// Stores `callback` (replacing an earlier one) and asks the SDK to show a video.
    void ShowRewardedAd(const std::string& placement, const std::function<void()>& callback);

    void Start() override;
    void OnDestroy() override;

  private:
    void OnOpened();
    void OnClicked(const hw::platform::RewardPlacement& placement);
    void OnClosed();
    void OnAvailabilityChanged(bool available);
    void OnRewarded(const hw::platform::RewardPlacement& placement);
    void OnShowFailed(const hw::platform::AdError& error);
    void OnLoadFailed(const hw::platform::AdError& error);

    SdkSubscriptions subscriptions_;
};

}  // namespace VOLQ
