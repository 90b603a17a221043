/*
 * Keeps asking for a banner until one loads, then displays it. ISManager makes the first
 * LoadBanner call once the SDK is up; the answer arrives as OnLoaded, which shows the banner, or
 * as OnLoadFailed, which leads to the timed retry. The flag bannerAdsAvailable steers both paths:
 * it lets ShowBanner display and stops RetryLoadBannerAds from scheduling another load.
 */
#include "game/ads/IS_BannerAds.h"

#include <spdlog/spdlog.h>

#include "game/ads/BridgeController.h"
#include "platform/ads/IAdMediation.h"

namespace VOLQ {

using hw::platform::AdError;
using hw::platform::BannerPosition;
using hw::platform::BannerSize;
using hw::platform::IAdMediation;

namespace {
bool Recording() {
    BridgeController* bridge = BridgeController::instance();
    return bridge != nullptr && bridge->makeVideoQc;
}
}  // namespace

void IS_BannerAds::Start() {
    IAdMediation* sdk = AdMediation();
    if (sdk == nullptr) return;
    auto self = handle();
    auto& ev = sdk->events();
    subscriptions_.Add(sdk, ev.onBannerAdLoaded, [self] {
        if (auto* c = self.Get()) c->OnLoaded();
    });
    subscriptions_.Add(sdk, ev.onBannerAdLoadFailed, [self](const AdError& e) {
        if (auto* c = self.Get()) c->OnLoadFailed(e);
    });
    // Clicked, screen presented, screen dismissed, left application: nothing to do.
    subscriptions_.Add(sdk, ev.onBannerAdClicked, [] {});
    subscriptions_.Add(sdk, ev.onBannerAdScreenPresented, [] {});
    subscriptions_.Add(sdk, ev.onBannerAdScreenDismissed, [] {});
    subscriptions_.Add(sdk, ev.onBannerAdLeftApplication, [] {});
}

void IS_BannerAds::OnDestroy() {
    CancelInvoke();
    subscriptions_.Release(AdMediation());
}

void IS_BannerAds::LoadBanner() {
    IAdMediation* sdk = AdMediation();
    if (sdk == nullptr) return;
    BannerSize size;
    size.adaptive = true;
    sdk->LoadBanner(size, BannerPosition::Bottom);
    spdlog::info("Start load Banner Ad...");
}

void IS_BannerAds::OnLoaded() {
    bannerAdsAvailable = true;
    // A retry may still be waiting, for instance one scheduled by ShowBanner while this load was
    // running. Dropping it keeps LoadBanner from running again over the banner just loaded.
    CancelInvoke();
    ShowBanner();
}

void IS_BannerAds::OnLoadFailed(const AdError& error) {
    spdlog::info("ads: banner load failed ({}: {})", error.code, error.description);
    // Must be cleared before the retry call, which returns at once while the flag is true.
    bannerAdsAvailable = false;
    RetryLoadBannerAds();
}

void IS_BannerAds::RetryLoadBannerAds() {
    if (bannerAdsAvailable) return;
    spdlog::info("Banner Ad Load Failed. Try again after 3s");
    Invoke(&IS_BannerAds::LoadBanner, kRetrySec);
}

void IS_BannerAds::ShowBanner() {
    if (Recording()) return;
    if (!bannerAdsAvailable) {
        // Nothing is displayed now; when the retried load succeeds, OnLoaded calls ShowBanner
        // again.
        RetryLoadBannerAds();
        return;
    }
    IsShowing = true;
    if (IAdMediation* sdk = AdMediation()) sdk->DisplayBanner();
}

void IS_BannerAds::HideBanner() {
    IsShowing = false;
    if (IAdMediation* sdk = AdMediation()) sdk->HideBanner();
}

}  // namespace VOLQ
