/*
 * Runs the app-open ads as a cycle of load, show and reload. Init starts the SDK and its
 * completion sets inited, which RequestAndLoadAppOpenAd requires; OnAdLoaded stores the ad, or
 * reload moves adId to the next tier and, after the last, starts a timed wait. A return to the
 * foreground leads to ShowAppOpenAd, and the handlers from SubscribeAdHandlers destroy a finished
 * ad and request another. isLoading spans a whole walk through the tiers and blocks ShowAppOpenAd
 * meanwhile. SDK completions are posted to the next frame and find the controller through a
 * handle.
 */
#include "game/ads/GA_AOAController.h"

#include <spdlog/spdlog.h>

#include "engine/core/Engine.h"
#include "game/ads/AppOpenAdManager.h"
#include "platform/appopen/IAppOpenAds.h"

namespace VOLQ {

using hw::platform::AppOpenAdError;
using hw::platform::AppState;
using hw::platform::IAppOpenAd;
using hw::platform::IAppOpenAds;

void GA_AOAController::Awake() {
    IAppOpenAds* sdk = AppOpenAds();
    if (sdk == nullptr) return;
    auto self = handle();
    // This can deliver events before Init has run; one that reaches ShowAppOpenAd then loads
    // nothing, because RequestAndLoadAppOpenAd returns at once while inited is false.
    subscriptions_.Add(sdk, sdk->appStateChanged, [self](AppState state) {
        if (GA_AOAController* c = self.Get()) c->OnAppStateChanged(state);
    });
}

void GA_AOAController::OnDestroy() {
    subscriptions_.Release(AppOpenAds());
    wait.Stop();
}

void GA_AOAController::Init() {
    IAppOpenAds* sdk = AppOpenAds();
    if (sdk == nullptr) {
        spdlog::warn("ads: no app-open ad SDK in this run; app-open ads stay off");
        return;
    }
    auto self = handle();
    sdk->Initialize([sdk, self] {
        sdk->RunOnNextFrame([self] {
            if (GA_AOAController* c = self.Get()) c->HandleInitCompleteAction();
        });
    });
    sdk->SetiOSAppPauseOnBackground(true);
}

void GA_AOAController::HandleInitCompleteAction() {
    spdlog::info("Initialization complete.");
    inited = true;
    RequestAndLoadAppOpenAd();
}

void GA_AOAController::RequestAndLoadAppOpenAd() {
    if (!inited) return;
    IAppOpenAds* sdk = AppOpenAds();
    if (sdk == nullptr) return;
    isLoading = true;
    // adId counts from 0 while the tiers count from 1, so 0 asks for tier 1 and 2 for tier 3.
    switch (adId) {
        case 0:
            currentAUId = AppOpenAdManager::ID_TIER_1();
            break;
        case 1:
            currentAUId = AppOpenAdManager::ID_TIER_2();
            break;
        case 2:
            currentAUId = AppOpenAdManager::ID_TIER_3();
            break;
        default:
            break;  // keeps the previous id
    }
    auto self = handle();
    sdk->Load(currentAUId, hw::platform::ScreenOrientation::Portrait,
              [sdk, self](std::shared_ptr<IAppOpenAd> ad, const AppOpenAdError* error) {
                  std::optional<std::string> why;
                  if (error != nullptr) why = error->message;
                  sdk->RunOnNextFrame([self, ad, why] {
                      if (GA_AOAController* c = self.Get()) c->OnAdLoaded(ad, why);
                  });
              });
}

void GA_AOAController::OnAdLoaded(std::shared_ptr<IAppOpenAd> ad,
                                  const std::optional<std::string>& error) {
    if (error) {
        spdlog::info("App open ad failed to load with error: {}", *error);
        reload();
        return;
    }
    if (ad == nullptr) {
        spdlog::info("App open ad failed to load.");
        reload();
        return;
    }
    appOpenAd = std::move(ad);
    isLoading = false;
    // The next walk starts at the first tier again, whichever tier gave this ad.
    adId = 0;
    if (!firstOpen) {
        // The launch ad: shown as soon as the first one loads, even in the first seconds.
        firstOpen = true;
        SubscribeAdHandlers(*appOpenAd);
        appOpenAd->Show();
    }
}

// From adId 0, a failure gives 1 and an immediate request for tier 2, the next gives 2 and tier 3,
// and a third gives 3, which resets adId to 0 and starts the rest. isLoading stays true between
// the tiers.
void GA_AOAController::reload() {
    adId += 1;
    if (adId <= 2) {
        RequestAndLoadAppOpenAd();
        return;
    }
    adId = 0;
    // Must be false before the wait begins: waitToReload takes a true value as another load in
    // progress and ends its rest at once.
    isLoading = false;
    wait = StartSequence(waitToReload());
}

hw::Sequence GA_AOAController::waitToReload() {
    float t = kRestSec;
    while (t > 0) {
        if (isLoading) break;  // a load started meanwhile: go on at once
        // Unscaled time keeps the countdown running when the game's time scale is 0. With 2 s left
        // and frames of 0.5 s, the loop ends after four frames.
        t -= engine().clock().unscaledDeltaTime();
        co_await hw::NextFrame{};
    }
    RequestAndLoadAppOpenAd();
}

void GA_AOAController::OnAppStateChanged(AppState state) {
    spdlog::info("App state changed to {}",
                 state == AppState::Foreground ? "Foreground" : "Background");
    // A time exactly equal to the minimum passes. Earlier returns are only logged, without even
    // starting a load.
    if (state == AppState::Foreground && engine().clock().time() >= kForegroundMinTime)
        ShowAppOpenAd();
}

void GA_AOAController::ShowAppOpenAd() {
    spdlog::info("ShowAppOpenAd: isLoading={} available={} isShowingAd={}", isLoading,
                 IsAppOpenAdAvailable(), isShowingAd);
    if (isLoading) {
        spdlog::info("app open ad still loading, adId={}", adId);
        return;
    }
    if (!IsAppOpenAdAvailable()) {
        // The request below replaces the rest period, so the waiting sequence is stopped;
        // otherwise it would later issue a request of its own.
        if (wait) wait.Stop();
        wait = {};
        RequestAndLoadAppOpenAd();
        return;
    }
    if (isShowingAd) return;
    SubscribeAdHandlers(*appOpenAd);
    appOpenAd->Show();
}

void GA_AOAController::DestroyAppOpenAd() {
    if (appOpenAd) appOpenAd->Destroy();
    appOpenAd = nullptr;
}

void GA_AOAController::SubscribeAdHandlers(IAppOpenAd& ad) {
    IAppOpenAds* sdk = AppOpenAds();
    if (sdk == nullptr) return;
    auto self = handle();
    // Handled on the next frame, on the main thread; a controller gone by then ignores it.
    auto later = [sdk, self](auto fn) {
        sdk->RunOnNextFrame([self, fn] {
            if (GA_AOAController* c = self.Get()) fn(*c);
        });
    };
    ad.OnAdFullScreenContentOpened.Subscribe([later] {
        later([](GA_AOAController& c) {
            spdlog::info("Displayed app open ad");
            c.isShowingAd = true;
        });
    });
    ad.OnAdFullScreenContentClosed.Subscribe([later] {
        later([](GA_AOAController& c) {
            spdlog::info("Closed app open ad");
            c.DestroyAppOpenAd();
            c.isShowingAd = false;
            c.RequestAndLoadAppOpenAd();
        });
    });
    ad.OnAdFullScreenContentFailed.Subscribe([later](const AppOpenAdError& e) {
        // The message is copied out of the error, which is only a reference passed to the
        // callback, before the work is delayed by a frame.
        later([why = e.message](GA_AOAController& c) {
            spdlog::info("Failed to present the ad (reason: {})", why);
            c.DestroyAppOpenAd();
            c.RequestAndLoadAppOpenAd();
        });
    });
    ad.OnAdImpressionRecorded.Subscribe(
        [later] { later([](GA_AOAController&) { spdlog::info("Recorded ad impression"); }); });
    ad.OnAdPaid.Subscribe([later](const std::string& currency, int64_t value) {
        later([currency, value](GA_AOAController&) {
            spdlog::info("Received paid event. (currency: {}, value: {}", currency, value);
        });
    });
}

}  // namespace VOLQ
