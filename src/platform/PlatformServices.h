#pragma once
// The SDK stand-ins in use, in one place the app owns. The app builds the desktop set at
// start-up from the platform settings; tests build one with fakes. Game code reaches them through
// `PlatformServices::current()`, which may be null (a test that does not need ads): callers then
// behave as if no SDK was initialised.

#include <cstdint>
#include <memory>

#include "platform/MainThreadQueue.h"
#include "platform/PlatformSettings.h"
#include "platform/ads/IAdMediation.h"
#include "platform/analytics/IAnalytics.h"
#include "platform/analytics/IRemoteConfig.h"
#include "platform/appopen/IAppOpenAds.h"
#include "platform/attribution/IAttribution.h"
#include "platform/notifications/INotificationService.h"
#include "platform/review/IReviewService.h"

namespace hw::platform {

struct PlatformServices {
    PlatformSettings settings;
    /// Worker threads post their completions here; PlatformDispatcher drains it every frame.
    MainThreadQueue mainThread;
    /// The frame whose queue was last drained (PlatformDispatcher drains once per frame).
    uint32_t lastDispatchedFrame = 0;
    bool dispatchedOnce = false;

    std::unique_ptr<IAdMediation> adMediation;
    std::unique_ptr<IAppOpenAds> appOpenAds;
    std::unique_ptr<IAnalytics> analytics;
    std::unique_ptr<IRemoteConfig> remoteConfig;
    std::unique_ptr<IAttribution> attribution;
    std::unique_ptr<IReviewService> review;
    std::unique_ptr<INotificationService> notifications;

    static PlatformServices* current() { return current_; }
    static void SetCurrent(PlatformServices* services) { current_ = services; }

  private:
    static inline PlatformServices* current_ = nullptr;
};

}  // namespace hw::platform
