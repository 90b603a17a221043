#pragma once
// DesktopAdMediation: the ad-mediation SDK simulated on the desktop. It loads ads after a set
// latency with a set fill rate (one draw from the engine's seeded generator per load, so a run
// repeats exactly for a seed), shows interstitials and rewarded videos as full-screen overlays
// (AdOverlay) and the banner as a strip at the bottom of the screen, and reports an impression
// with revenue for every ad shown.
//
// Every event is raised from SimTimers, i.e. from the main-thread queue that PlatformDispatcher
// drains in the frame's Update phase: never inside the call that caused it, never on a worker
// thread. Rewarded videos load by themselves once the SDK is initialised and again after each
// one closes (and, after a failed load, `rewarded.retrySec` later).
//
// Settings ("ads" section of the platform settings; docs/platform.md lists them with their
// defaults): appKey, network, country, initLatencySec, loadLatencySec, fillRate, showFailRate,
// headlessAutoCloseSec, and per unit (interstitial, rewarded, banner) its own loadLatencySec,
// fillRate, showFailRate, revenue and the overlay's timings.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "platform/PlatformSettings.h"
#include "platform/SimTimers.h"
#include "platform/ads/IAdMediation.h"

namespace hw {
class GameObject;
}

namespace hw::platform {

class AdOverlay;
class MainThreadQueue;

struct DesktopAdsOptions {
    /// Nobody can click: overlays close themselves (headlessAutoCloseSec).
    bool headless = false;
};

class DesktopAdMediation final : public IAdMediation {
  public:
    DesktopAdMediation(PlatformSettings settings, MainThreadQueue& mainThread,
                       DesktopAdsOptions options = {});
    ~DesktopAdMediation() override;

    AdMediationEvents& events() override { return events_; }

    void SetConsent(bool consent) override { consent_ = consent; }
    void Init(const std::string& appKey, const std::vector<AdUnit>& units) override;
    void ShouldTrackNetworkState(bool track) override { trackNetworkState_ = track; }
    void SetClientSideCallbacks(bool on) override { clientSideCallbacks_ = on; }
    void SetAdaptersDebug(bool on) override { adaptersDebug_ = on; }
    void ValidateIntegration() override;

    void LoadInterstitial() override;
    bool IsInterstitialReady() const override { return inter_ == Inter::Ready; }
    void ShowInterstitial(const std::string& placement) override;

    bool IsRewardedVideoAvailable() const override { return rewarded_ == Rewarded::Available; }
    void ShowRewardedVideo(const std::string& placement) override;

    void LoadBanner(BannerSize size, BannerPosition position) override;
    void DisplayBanner() override;
    void HideBanner() override;

    // ---- what the simulation is doing (tests, screenshots) ------------------------------------
    bool initialized() const { return initialized_; }
    std::optional<bool> consent() const { return consent_; }
    /// The full-screen ad on screen, or null.
    AdOverlay* overlay() const;
    /// The banner strip while it is displayed, or null.
    hw::GameObject* banner() const;
    bool bannerLoaded() const { return banner_ == Banner::Loaded; }

  private:
    enum class Inter { Idle, Loading, Ready, Showing };
    enum class Rewarded { Idle, Loading, Available, Showing };
    enum class Banner { None, Loading, Loaded };

    double Seconds(const char* unit, const char* key, double fallback) const;
    double Rate(const char* unit, const char* key, double fallback) const;
    ImpressionData Impression(const char* unit, const char* adUnit,
                              const std::string& placement) const;
    void RaiseImpression(const ImpressionData& data);
    void LoadRewarded();
    void OpenBannerStrip();

    PlatformSettings settings_;
    DesktopAdsOptions options_;
    AdMediationEvents events_;
    SimTimers timers_;
    // Posted work checks this token: it outlives nothing the mediation owns.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);

    std::optional<bool> consent_;
    bool trackNetworkState_ = false;
    bool clientSideCallbacks_ = false;
    bool adaptersDebug_ = false;
    bool initStarted_ = false;
    bool initialized_ = false;
    bool rewardedUnit_ = false;
    Inter inter_ = Inter::Idle;
    Rewarded rewarded_ = Rewarded::Idle;
    Banner banner_ = Banner::None;
    bool bannerWanted_ = false;   // DisplayBanner called, HideBanner not since
    bool bannerCounted_ = false;  // the loaded banner's impression was reported
    BannerPosition bannerPosition_ = BannerPosition::Bottom;
    hw::Handle<AdOverlay> overlay_;
    hw::Handle<hw::GameObject> bannerStrip_;
};

}  // namespace hw::platform
