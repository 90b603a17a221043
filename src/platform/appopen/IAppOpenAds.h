#pragma once
// The app-open ad SDK as the game uses it: initialise, load an ad by unit id, show it, its
// full-screen events, and the app's foreground/background notifications. Load completions and
// ad events may arrive on any thread on a phone; the game forwards them to the main thread with
// RunOnNextFrame before touching its state (the desktop stand-in already raises them there).

#include <functional>
#include <memory>
#include <string>

#include "platform/SdkEvent.h"

namespace hw::platform {

enum class AppState { Foreground, Background };
enum class ScreenOrientation { Portrait, Landscape };

struct AppOpenAdError {
    std::string message;
};

/// One loaded app-open ad.
class IAppOpenAd {
  public:
    virtual ~IAppOpenAd() = default;
    SdkEvent<> OnAdFullScreenContentClosed;
    SdkEvent<const AppOpenAdError&> OnAdFullScreenContentFailed;
    SdkEvent<> OnAdFullScreenContentOpened;
    SdkEvent<> OnAdImpressionRecorded;
    /// currency code, value in micros of that currency
    SdkEvent<const std::string&, int64_t> OnAdPaid;

    virtual void Show() = 0;
    virtual void Destroy() = 0;
};

class IAppOpenAds {
  public:
    virtual ~IAppOpenAds() = default;

    using InitComplete = std::function<void()>;
    /// Exactly one of `ad` and `error` is set, or neither (a load that produced nothing).
    using LoadComplete =
        std::function<void(std::shared_ptr<IAppOpenAd> ad, const AppOpenAdError* error)>;

    virtual void Initialize(InitComplete onComplete) = 0;
    virtual void SetiOSAppPauseOnBackground(bool pause) = 0;
    virtual void Load(const std::string& adUnitId, ScreenOrientation orientation,
                      LoadComplete onComplete) = 0;
    /// Runs `action` on the main thread in the next frame's update.
    virtual void RunOnNextFrame(std::function<void()> action) = 0;

    /// Raised on the main thread when the app comes to the foreground or goes to the background.
    SdkEvent<AppState> appStateChanged;
};

}  // namespace hw::platform
