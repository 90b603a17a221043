/*
 * Keeps one app-open ad loaded and shows it on request, using a single lazily made instance.
 * LoadAOA asks for the current tier, OnLoaded stores the ad or moves on to the next tier,
 * ShowAdIfAvailable presents the stored ad, and the handlers set by Subscribe drop it and load its
 * successor. SDK callbacks do not touch the manager directly: they post work to the next frame,
 * which looks up Instance() again after testing a shared alive flag.
 */
#include "game/ads/AppOpenAdManager.h"

#include <spdlog/spdlog.h>

#include "game/ads/AdsSdk.h"
#include "platform/PlatformSettings.h"
#include "platform/SimTimers.h"
#include "platform/appopen/IAppOpenAds.h"

namespace VOLQ {

using hw::platform::AppOpenAdError;
using hw::platform::IAppOpenAd;
using hw::platform::IAppOpenAds;

namespace {
std::unique_ptr<AppOpenAdManager>& Shared() {
    static std::unique_ptr<AppOpenAdManager> instance;
    return instance;
}
}  // namespace

std::string AppOpenAdManager::ID_TIER_1() {
    return ProductSettings().String("appOpen.tier1.unitId", "");
}
std::string AppOpenAdManager::ID_TIER_2() {
    return ProductSettings().String("appOpen.tier2.unitId", "");
}
std::string AppOpenAdManager::ID_TIER_3() {
    return ProductSettings().String("appOpen.tier3.unitId", "");
}

AppOpenAdManager& AppOpenAdManager::Instance() {
    if (!Shared()) Shared() = std::make_unique<AppOpenAdManager>();
    return *Shared();
}

void AppOpenAdManager::ResetInstance() {
    // Cleared before the instance is destroyed: posted lambdas hold their own copy of this
    // pointer, so they can still read false afterwards and do not call Instance(), which would
    // make a new manager.
    if (Shared()) *Shared()->alive_ = false;
    Shared().reset();
}

void AppOpenAdManager::LoadAOA() {
    IAppOpenAds* sdk = AppOpenAds();
    if (sdk == nullptr) return;
    const std::string id = tierIndex == 2   ? ID_TIER_2()
                           : tierIndex == 3 ? ID_TIER_3()
                                            : ID_TIER_1();
    spdlog::info("Start request Open App Ads Tier {}", tierIndex);
    auto alive = alive_;
    sdk->Load(id, hw::platform::ScreenOrientation::Portrait,
              [sdk, alive](std::shared_ptr<IAppOpenAd> loaded, const AppOpenAdError* error) {
                  std::optional<std::string> why;
                  // The error is a pointer handed to the callback, so its text is copied now; the
                  // posted lambda runs a frame later.
                  if (error != nullptr) why = error->message;
                  sdk->RunOnNextFrame([alive, loaded, why] {
                      if (*alive) Instance().OnLoaded(loaded, why);
                  });
              });
}

void AppOpenAdManager::OnLoaded(std::shared_ptr<IAppOpenAd> loaded,
                                const std::optional<std::string>& error) {
    if (error || loaded == nullptr) {
        spdlog::info("Failed to load the ad. (reason: {}), tier {}", error.value_or(""), tierIndex);
        // When tier 1 fails, the index becomes 2 and a load starts at once; after tier 3 fails it
        // becomes 4, goes back to 1 and no load follows.
        tierIndex += 1;
        if (tierIndex <= 3) {
            LoadAOA();
        } else {
            tierIndex = 1;
        }
        return;
    }
    ad = std::move(loaded);
    tierIndex = 1;
    loadTime = hw::platform::SimTimers::Now();
    if (!showFirstOpen) {
        // The ad was stored just above, so this call shows it rather than starting another load,
        // unless one is already on screen.
        ShowAdIfAvailable();
        showFirstOpen = true;
    }
}

void AppOpenAdManager::ShowAdIfAvailable() {
    if (isShowingAd) return;
    if (!IsAdAvailable()) {
        LoadAOA();
        return;
    }
    // The handlers must be in place before Show, or an early event could be missed.
    Subscribe(*ad);
    ad->Show();
}

void AppOpenAdManager::Subscribe(IAppOpenAd& target) {
    IAppOpenAds* sdk = AppOpenAds();
    if (sdk == nullptr) return;
    auto alive = alive_;
    // Each event is handled on the next frame, on the main thread, as the SDK asks.
    auto later = [sdk, alive](auto fn) {
        sdk->RunOnNextFrame([alive, fn] {
            if (*alive) fn(Instance());
        });
    };
    target.OnAdFullScreenContentOpened.Subscribe(
        [later] { later([](AppOpenAdManager& m) { m.isShowingAd = true; }); });
    target.OnAdFullScreenContentClosed.Subscribe([later] {
        later([](AppOpenAdManager& m) {
            // Dropping the ad makes IsAdAvailable false until the load below succeeds, so a
            // finished ad is not shown again.
            m.ad = nullptr;
            m.isShowingAd = false;
            m.LoadAOA();
        });
    });
    target.OnAdFullScreenContentFailed.Subscribe([later](const AppOpenAdError& e) {
        later([why = e.message](AppOpenAdManager& m) {
            spdlog::info("Failed to present the ad (reason: {})", why);
            m.ad = nullptr;
            m.LoadAOA();
        });
    });
    target.OnAdImpressionRecorded.Subscribe(
        [later] { later([](AppOpenAdManager&) { spdlog::info("Recorded ad impression"); }); });
    target.OnAdPaid.Subscribe([later](const std::string& currency, int64_t value) {
        later([currency, value](AppOpenAdManager&) {
            spdlog::info("Received paid event. (currency: {}, value: {}", currency, value);
        });
    });
}

}  // namespace VOLQ
