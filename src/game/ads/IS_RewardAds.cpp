/*
 * Shows rewarded videos on request and pays out through a stored callback. ShowRewardedAd keeps
 * the callback and asks the SDK; OnRewarded runs it, not OnClosed, so those two events may come in
 * either order. IsShowing is raised by the request and lowered by OnClosed or OnShowFailed. No
 * method here asks for a load: IsAvailable mirrors the SDK's report, while the show path queries
 * the SDK afresh.
 */
#include "game/ads/IS_RewardAds.h"

#include <spdlog/spdlog.h>

#include "game/ads/BridgeController.h"
#include "game/ads/IS_InterAds.h"
#include "game/ads/VolqEvents.h"
#include "platform/ads/IAdMediation.h"

namespace VOLQ {

using hw::platform::AdError;
using hw::platform::IAdMediation;
using hw::platform::RewardPlacement;

void IS_RewardAds::Start() {
    IAdMediation* sdk = AdMediation();
    if (sdk == nullptr) return;
    auto self = handle();
    auto& ev = sdk->events();
    subscriptions_.Add(sdk, ev.onRewardedVideoAdOpened, [self] {
        if (auto* c = self.Get()) c->OnOpened();
    });
    subscriptions_.Add(sdk, ev.onRewardedVideoAdClicked, [self](const RewardPlacement& p) {
        if (auto* c = self.Get()) c->OnClicked(p);
    });
    subscriptions_.Add(sdk, ev.onRewardedVideoAdClosed, [self] {
        if (auto* c = self.Get()) c->OnClosed();
    });
    subscriptions_.Add(sdk, ev.onRewardedVideoAvailabilityChanged, [self](bool available) {
        if (auto* c = self.Get()) c->OnAvailabilityChanged(available);
    });
    subscriptions_.Add(sdk, ev.onRewardedVideoAdStarted, [] {});
    subscriptions_.Add(sdk, ev.onRewardedVideoAdEnded, [] {});
    subscriptions_.Add(sdk, ev.onRewardedVideoAdRewarded, [self](const RewardPlacement& p) {
        if (auto* c = self.Get()) c->OnRewarded(p);
    });
    subscriptions_.Add(sdk, ev.onRewardedVideoAdShowFailed, [self](const AdError& e) {
        if (auto* c = self.Get()) c->OnShowFailed(e);
    });
    subscriptions_.Add(sdk, ev.onRewardedVideoAdLoadFailed, [self](const AdError& e) {
        if (auto* c = self.Get()) c->OnLoadFailed(e);
    });
}

void IS_RewardAds::OnDestroy() {
    subscriptions_.Release(AdMediation());
    // Frees whatever the pending callback captured and leaves a late reward with nothing to run.
    successCallback = nullptr;
}

void IS_RewardAds::ShowRewardedAd(const std::string& placement,
                                  const std::function<void()>& callback) {
    // Stored before the SDK is asked, so it is in place when the reward is reported. With no SDK
    // it stays pending and is not run.
    successCallback = callback;
    IAdMediation* sdk = AdMediation();
    if (sdk == nullptr) return;
    if (sdk->IsRewardedVideoAvailable()) {
        // Raised just for an available video, so a request made with none available does not turn
        // ISManager::IsShowingAd true.
        IsShowing = true;
        if (!placement.empty()) LogAdEvent(placement);
    }
    // Asked even when it reported none: the SDK answers with a show failure.
    sdk->ShowRewardedVideo(placement);
}

void IS_RewardAds::OnRewarded(const RewardPlacement& placement) {
    spdlog::info("ads: reward earned: {} x{}", placement.rewardName, placement.rewardAmount);
    LogAdEvent(VolqEvents::REWARD_AD_COMPLETED);
    // A stored callback runs at most once: a repeated reward event finds it empty and only logs.
    if (successCallback) {
        // Cleared first: the reward may ask for the next video straight away.
        std::function<void()> reward = std::move(successCallback);
        // A moved-from std::function is in an unspecified state, so it is emptied explicitly.
        // Doing this after reward() would wipe a callback stored by a new request made inside it.
        successCallback = nullptr;
        reward();
    }
}

void IS_RewardAds::OnClosed() {
    IsShowing = false;
    if (BridgeController* bridge = BridgeController::instance())
        bridge->lastShowAdTime = GameClock();
}

void IS_RewardAds::OnAvailabilityChanged(bool available) {
    IsAvailable = available;
    spdlog::info("ads: rewarded video {}", available ? "available" : "not available");
}

void IS_RewardAds::OnOpened() {
    LogAdEvent(VolqEvents::REWARD_AD_DISPLAYED);
}

void IS_RewardAds::OnClicked(const RewardPlacement&) {
    LogAdEvent(VolqEvents::REWARD_AD_CLICKED);
}

void IS_RewardAds::OnShowFailed(const AdError& error) {
    spdlog::warn("ads: rewarded video show failed ({}: {})", error.code, error.description);
    // The callback is kept but not run, and lastShowAdTime is untouched, so a failed show neither
    // pays out nor restarts the pacing delay.
    IsShowing = false;
    LogAdEvent(VolqEvents::REWARD_AD_DISPLAY_FAIL);
}

void IS_RewardAds::OnLoadFailed(const AdError& error) {
    spdlog::info("ads: rewarded video load failed ({}: {})", error.code, error.description);
    LogAdEvent(VolqEvents::REWARD_AD_LOAD_FAIL);
}

}  // namespace VOLQ
