#pragma once
// DesktopAppOpenAds: the app-open ad SDK simulated on the desktop. Ads load by unit id after a
// set latency with a set fill rate (per tier unit id, else the section's), drawn from the
// engine's seeded generator; a loaded ad shows as a full-screen overlay (AdOverlay) and reports
// its impression and a paid event. Completions and ad events come from the main-thread queue
// (PlatformDispatcher), one frame or more after the call.
//
// Foreground and background: the window's focus (engine/runtime/AppFocus), which the app raises
// between frames; headless runs script it (homeward --focus). The stand-in raises
// appStateChanged right away, on the main thread.
//
// Settings: the "appOpen" section of the platform settings (docs/platform.md).

#include <memory>
#include <string>

#include "engine/core/Handle.h"
#include "platform/PlatformSettings.h"
#include "platform/SimTimers.h"
#include "platform/appopen/IAppOpenAds.h"

namespace hw::platform {

class AdOverlay;
class MainThreadQueue;

struct DesktopAppOpenOptions {
    /// Nobody can click: overlays close themselves (appOpen.headlessAutoCloseSec).
    bool headless = false;
};

class DesktopAppOpenAds final : public IAppOpenAds {
  public:
    DesktopAppOpenAds(PlatformSettings settings, MainThreadQueue& mainThread,
                      DesktopAppOpenOptions options = {});
    ~DesktopAppOpenAds() override;

    void Initialize(InitComplete onComplete) override;
    void SetiOSAppPauseOnBackground(bool pause) override { pauseOnBackground_ = pause; }
    void Load(const std::string& adUnitId, ScreenOrientation orientation,
              LoadComplete onComplete) override;
    void RunOnNextFrame(std::function<void()> action) override;

    // ---- what the simulation is doing (tests) --------------------------------------------------
    bool initialized() const { return initialized_; }
    bool pauseOnBackground() const { return pauseOnBackground_; }
    /// Load requests so far, by unit id, oldest first.
    const std::vector<std::string>& loadRequests() const { return loads_; }
    /// The app-open ad on screen, or null.
    AdOverlay* overlay() const;

    struct Core;  // shared with the ads it made, which may outlive it

  private:
    std::shared_ptr<Core> core_;
    bool initStarted_ = false;
    bool initialized_ = false;
    bool pauseOnBackground_ = false;
    std::vector<std::string> loads_;
    uint32_t focusListener_ = 0;
};

}  // namespace hw::platform
