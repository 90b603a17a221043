#pragma once
// The ad-mediation SDK as the game uses it: interstitial, rewarded-video and banner units,
// consent, impression data. Every event is raised on the main thread (the implementation queues
// SDK callbacks and raises them from the per-frame dispatcher), so handlers need no locking.
// Rewarded videos load by themselves once the SDK is initialised; the game never asks.

#include <optional>
#include <string>
#include <vector>

#include "platform/SdkEvent.h"

namespace hw::platform {

enum class AdUnit { RewardedVideo, Interstitial, Banner };
enum class BannerPosition { Bottom, Top };

struct BannerSize {
    bool adaptive = false;  ///< stretch to the screen width
};

/// One paid impression, as the mediation reports it.
struct ImpressionData {
    std::string adUnit;
    std::string country;
    std::string placement;
    std::string adNetwork;
    std::string instanceName;
    std::string instanceId;
    std::optional<double> revenue;
    std::string precision;
    std::string allData;  ///< the whole record as text, for the development log
};

/// What a rewarded placement pays.
struct RewardPlacement {
    std::string placementName;
    std::string rewardName;
    int rewardAmount = 0;
};

struct AdError {
    int code = 0;
    std::string description;
};

struct AdMediationEvents {
    SdkEvent<> onSdkInitializationCompleted;
    SdkEvent<const ImpressionData&> onImpressionSuccess;
    SdkEvent<const ImpressionData&> onImpressionDataReady;

    SdkEvent<> onInterstitialAdReady;
    SdkEvent<const AdError&> onInterstitialAdLoadFailed;
    SdkEvent<> onInterstitialAdShowSucceeded;
    SdkEvent<const AdError&> onInterstitialAdShowFailed;
    SdkEvent<> onInterstitialAdClicked;
    SdkEvent<> onInterstitialAdOpened;
    SdkEvent<> onInterstitialAdClosed;

    SdkEvent<> onRewardedVideoAdOpened;
    SdkEvent<const RewardPlacement&> onRewardedVideoAdClicked;
    SdkEvent<> onRewardedVideoAdClosed;
    SdkEvent<bool> onRewardedVideoAvailabilityChanged;
    SdkEvent<> onRewardedVideoAdStarted;
    SdkEvent<> onRewardedVideoAdEnded;
    SdkEvent<const RewardPlacement&> onRewardedVideoAdRewarded;
    SdkEvent<const AdError&> onRewardedVideoAdShowFailed;
    SdkEvent<const AdError&> onRewardedVideoAdLoadFailed;

    SdkEvent<> onBannerAdLoaded;
    SdkEvent<const AdError&> onBannerAdLoadFailed;
    SdkEvent<> onBannerAdClicked;
    SdkEvent<> onBannerAdScreenPresented;
    SdkEvent<> onBannerAdScreenDismissed;
    SdkEvent<> onBannerAdLeftApplication;
};

class IAdMediation {
  public:
    virtual ~IAdMediation() = default;

    virtual AdMediationEvents& events() = 0;

    virtual void SetConsent(bool consent) = 0;
    virtual void Init(const std::string& appKey, const std::vector<AdUnit>& units) = 0;
    virtual void ShouldTrackNetworkState(bool track) = 0;
    virtual void SetClientSideCallbacks(bool on) = 0;
    virtual void SetAdaptersDebug(bool on) = 0;
    virtual void ValidateIntegration() = 0;

    virtual void LoadInterstitial() = 0;
    virtual bool IsInterstitialReady() const = 0;
    virtual void ShowInterstitial(const std::string& placement) = 0;

    virtual bool IsRewardedVideoAvailable() const = 0;
    virtual void ShowRewardedVideo(const std::string& placement) = 0;

    virtual void LoadBanner(BannerSize size, BannerPosition position) = 0;
    virtual void DisplayBanner() = 0;
    virtual void HideBanner() = 0;
};

}  // namespace hw::platform
