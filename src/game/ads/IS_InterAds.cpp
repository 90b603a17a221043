/*
 * Runs the interstitial cycle of load, show and reload from the SDK's events. ISManager asks for
 * the first load; after that OnClosed and OnShowFailed load again at once, while OnLoadFailed goes
 * through a delayed sequence. ShowInterstitialAd asks the SDK whether an ad is ready, records the
 * placement and raises IsShowing, which a close or a show failure lowers. LogAdEvent, also used by
 * the rewarded format, hands event names to the bridge.
 */
#include "game/ads/IS_InterAds.h"

#include <spdlog/spdlog.h>

#include "game/ads/BridgeController.h"
#include "game/ads/VolqEvents.h"
#include "platform/ads/IAdMediation.h"

namespace VOLQ {

using hw::platform::AdError;
using hw::platform::IAdMediation;

void LogAdEvent(const std::string& name) {
    if (BridgeController* bridge = BridgeController::instance())
        bridge->LogEvent(name);
    else
        spdlog::warn("ads: no ad bridge; event '{}' dropped", name);
}

void IS_InterAds::Start() {
    IAdMediation* sdk = AdMediation();
    if (sdk == nullptr) return;
    auto self = handle();
    auto& ev = sdk->events();
    subscriptions_.Add(sdk, ev.onInterstitialAdReady, [self] {
        if (auto* c = self.Get()) c->OnReady();
    });
    subscriptions_.Add(sdk, ev.onInterstitialAdLoadFailed, [self](const AdError& e) {
        if (auto* c = self.Get()) c->OnLoadFailed(e);
    });
    subscriptions_.Add(sdk, ev.onInterstitialAdShowSucceeded, [self] {
        if (auto* c = self.Get()) c->OnShowSucceeded();
    });
    subscriptions_.Add(sdk, ev.onInterstitialAdShowFailed, [self](const AdError& e) {
        if (auto* c = self.Get()) c->OnShowFailed(e);
    });
    subscriptions_.Add(sdk, ev.onInterstitialAdClicked, [self] {
        if (auto* c = self.Get()) c->OnClicked();
    });
    subscriptions_.Add(sdk, ev.onInterstitialAdOpened, [self] {
        if (auto* c = self.Get()) c->OnOpened();
    });
    subscriptions_.Add(sdk, ev.onInterstitialAdClosed, [self] {
        if (auto* c = self.Get()) c->OnClosed();
    });
}

void IS_InterAds::OnDestroy() {
    subscriptions_.Release(AdMediation());
}

bool IS_InterAds::IsLoadInterstitialAd() const {
    IAdMediation* sdk = AdMediation();
    return sdk != nullptr && sdk->IsInterstitialReady();
}

void IS_InterAds::LoadInterstitial() {
    if (IAdMediation* sdk = AdMediation()) sdk->LoadInterstitial();
}

void IS_InterAds::ShowInterstitialAd(const std::string& requested,
                                     const std::function<void()>& callback) {
    // A true result also means that AdMediation() is not null, which the unchecked
    // ShowInterstitial call below relies on.
    if (IsLoadInterstitialAd()) {
        placement = requested;
        IsShowing = true;
        LogAdEvent(VolqEvents::INTER_AD_DISPLAYED);
        AdMediation()->ShowInterstitial(requested);
    }
    if (callback) callback();
}

void IS_InterAds::OnReady() {
    spdlog::info("ads: interstitial ready");
}

void IS_InterAds::OnOpened() {
    IsShowing = true;
}

void IS_InterAds::OnShowSucceeded() {}

void IS_InterAds::OnClosed() {
    IsShowing = false;
    // Stamped at the close, not at the show. OnShowFailed leaves the time alone, so a failed show
    // does not restart the pacing delay.
    if (BridgeController* bridge = BridgeController::instance())
        bridge->lastShowAdTime = GameClock();
    if (!placement.empty()) LogAdEvent(placement);
    LoadInterstitial();
}

void IS_InterAds::OnShowFailed(const AdError& error) {
    spdlog::warn("ads: interstitial show failed ({}: {})", error.code, error.description);
    IsShowing = false;
    LogAdEvent(VolqEvents::INTER_AD_DISPLAY_FAIL);
    LoadInterstitial();
}

void IS_InterAds::OnLoadFailed(const AdError& error) {
    // The delay is printed here but worked out again in retryLoadInterstitial, so a change to the
    // base of 5 must be made in both places.
    spdlog::info("ads: interstitial load failed ({}: {}); retry in {} s", error.code,
                 error.description, 5 + retryAttempt);
    LogAdEvent(VolqEvents::INTER_AD_LOAD_FAIL);
    StartSequence(retryLoadInterstitial());
}

void IS_InterAds::OnClicked() {
    LogAdEvent(VolqEvents::INTER_AD_CLICKED);
}

hw::Sequence IS_InterAds::retryLoadInterstitial() {
    // The counter grows after the wait, so the first failure waits 5 + 0 = 5 s and the next one 5
    // + 1 = 6 s, matching what OnLoadFailed logged.
    co_await hw::WaitSeconds(5.0f + static_cast<float>(retryAttempt));
    retryAttempt += 1;
    LoadInterstitial();
}

}  // namespace VOLQ
