/*
 * Simulates an app-open ad service with timers, settings and a random draw. Initialize marks the
 * service ready after a delay; Load then decides fill or no fill and, after its own delay, hands
 * over an ad object or an error. The ad's Show opens an overlay and raises its events from later
 * timer callbacks. Core holds the settings, timers and current overlay; the service owns it and
 * ads hold it weakly, so pending callbacks and surviving ads can tell that the service is gone.
 * Initialization must have finished before a Load can succeed.
 */
#include "platform/appopen/DesktopAppOpenAds.h"

#include <spdlog/spdlog.h>

#include "engine/runtime/AppFocus.h"
#include "platform/MainThreadQueue.h"
#include "platform/SimSettings.h"
#include "platform/ads/AdOverlay.h"

namespace hw::platform {

namespace {
constexpr double kInitLatencySec = 0.3;
constexpr double kLoadLatencySec = 1.5;
constexpr double kFillRate = 1.0;
constexpr double kCloseAfterSec = 3;
constexpr double kHeadlessAutoCloseSec = 1.0;
constexpr int64_t kPaidMicros = 2000;
constexpr const char* kTiers[] = {"tier1", "tier2", "tier3"};
}  // namespace

// Ads and timer callbacks keep only weak pointers to this, so its expiry is their sign that the
// service has been destroyed.
struct DesktopAppOpenAds::Core {
    Core(PlatformSettings s, MainThreadQueue& q, DesktopAppOpenOptions o)
        : settings(std::move(s)), queue(&q), timers(q), options(o) {}
    PlatformSettings settings;
    MainThreadQueue* queue;
    SimTimers timers;
    DesktopAppOpenOptions options;
    hw::Handle<AdOverlay> overlay;  // at most one app-open ad on screen
};

namespace {

// One loaded app-open ad: shown once, then spent.
class DesktopAppOpenAd final : public IAppOpenAd,
                               public std::enable_shared_from_this<DesktopAppOpenAd> {
  public:
    DesktopAppOpenAd(std::weak_ptr<DesktopAppOpenAds::Core> core, std::string unitId)
        : core_(std::move(core)), unitId_(std::move(unitId)) {}

    void Show() override {
        auto core = core_.lock();
        if (!core) return;  // the SDK is gone
        // Pending events hold the ad weakly: if the caller drops its last reference first, the
        // events are skipped and the ad is not kept alive for them.
        std::weak_ptr<DesktopAppOpenAd> self = weak_from_this();
        // Failures are raised from a timer callback, after Show has returned, so a handler never
        // runs inside the caller's own Show call.
        auto fail = [&](std::string why) {
            core->timers.Next([self, why] {
                if (auto ad = self.lock()) ad->OnAdFullScreenContentFailed.Raise({why});
            });
        };
        if (destroyed_) return fail("the ad was destroyed");
        if (shown_) return fail("the ad was already shown");
        // The overlay handle is shared through Core, so this refuses a second ad even when it
        // comes from a different load.
        if (core->overlay.Get() != nullptr) return fail("another app-open ad is on screen");
        AdOverlayContent content;
        content.headline = "App-open ad";
        content.closeAfterSec =
            float(SettingSeconds(core->settings, "appOpen.closeAfterSec", kCloseAfterSec));
        if (core->options.headless)
            content.autoCloseSec = float(SettingSeconds(core->settings, "appOpen.headlessAutoCloseSec",
                                                     kHeadlessAutoCloseSec));
        AdOverlay* overlay = AdOverlay::Open(content);
        // This return comes before shown_ is set, so an ad that found no screen is not spent and
        // can be shown again.
        if (overlay == nullptr) return fail("no screen");
        shown_ = true;
        core->overlay = overlay->handle();
        overlay_ = overlay->handle();
        // The overlay may close after the ad or the service has gone, so both are captured weakly.
        // The closed event takes one more timer step and is not raised from inside the overlay's
        // own callback.
        overlay->onClosed = [self, weakCore = core_](bool) {
            auto c = weakCore.lock();
            if (!c) return;
            c->timers.Next([self] {
                if (auto ad = self.lock()) ad->OnAdFullScreenContentClosed.Raise();
            });
        };
        // A negative setting is raised to 0. The amount is in millionths, so the default 2000
        // reports 0.002 USD.
        const int64_t micros =
            std::max<int64_t>(0, core->settings.Int("appOpen.paidMicros", kPaidMicros));
        // The order is fixed: opened, impression, paid. The locked pointer keeps the ad alive
        // through all three, even if a handler releases the caller's reference.
        core->timers.Next([self, micros] {
            auto ad = self.lock();
            if (!ad) return;
            ad->OnAdFullScreenContentOpened.Raise();
            ad->OnAdImpressionRecorded.Raise();
            ad->OnAdPaid.Raise("USD", micros);
        });
    }

    void Destroy() override {
        destroyed_ = true;
        // Destroying an ad still on screen takes it away without its closed event.
        if (AdOverlay* o = overlay_.Get()) o->Dismiss();
    }

  private:
    std::weak_ptr<DesktopAppOpenAds::Core> core_;
    std::string unitId_;
    bool shown_ = false;
    bool destroyed_ = false;
    hw::Handle<AdOverlay> overlay_;
};

}  // namespace

DesktopAppOpenAds::DesktopAppOpenAds(PlatformSettings settings, MainThreadQueue& mainThread,
                                     DesktopAppOpenOptions options)
    : core_(std::make_shared<Core>(std::move(settings), mainThread, options)) {
    // AppFocus speaks between frames on the main thread, so the change is passed on at once.
    focusListener_ = hw::AppFocus::Subscribe([this](bool foreground) {
        appStateChanged.Raise(foreground ? AppState::Foreground : AppState::Background);
    });
}

DesktopAppOpenAds::~DesktopAppOpenAds() {
    // The focus listener captures this object, so it has to be removed before the object goes
    // away.
    hw::AppFocus::Unsubscribe(focusListener_);
}

void DesktopAppOpenAds::Initialize(InitComplete onComplete) {
    if (initStarted_) {
        // Already started: the completion still comes, on the next frame at the earliest.
        if (onComplete) core_->timers.Next(std::move(onComplete));
        return;
    }
    initStarted_ = true;
    std::weak_ptr<Core> weak = core_;
    core_->timers.After(SettingSeconds(core_->settings, "appOpen.initLatencySec", kInitLatencySec),
                        [this, weak, onComplete = std::move(onComplete)] {
                            // This check guards the use of `this` below: the service is Core's
                            // lasting owner, so an expired pointer means the object is gone too.
                            if (weak.expired()) return;
                            // Set before the completion runs, so the completion can call Load
                            // straight away.
                            initialized_ = true;
                            if (onComplete) onComplete();
                        });
}

void DesktopAppOpenAds::Load(const std::string& adUnitId, ScreenOrientation orientation,
                             LoadComplete onComplete) {
    (void)orientation;  // the overlay fills the portrait screen either way
    // Recorded ahead of the checks, so refused requests and those without a completion are counted
    // too.
    loads_.push_back(adUnitId);
    if (!onComplete) return;
    std::weak_ptr<Core> weak = core_;
    if (!initialized_ || adUnitId.empty()) {
        const std::string why = !initialized_ ? "not initialised" : "no ad unit id";
        core_->timers.Next([onComplete, why] {
            // The error lives on the stack of this callback; a receiver that needs it later must
            // copy it.
            AppOpenAdError e{why};
            onComplete(nullptr, &e);
        });
        return;
    }
    // A tier's own fill rate applies to its unit id; any other id takes the section's.
    const PlatformSettings& s = core_->settings;
    double rate = SettingRate(s, "appOpen.fillRate", kFillRate);
    for (const char* tier : kTiers) {
        const std::string base = std::string("appOpen.") + tier;
        // The first tier with a matching unit id wins. If appOpen.tier2.unitId equals the
        // requested id, appOpen.tier2.fillRate is looked up, with the section's rate and then 1.0
        // behind it.
        if (s.String(base + ".unitId", "") == adUnitId) {
            rate = SettingRate(s, base + ".fillRate", "appOpen.fillRate", kFillRate);
            break;
        }
    }
    // Drawn at the request and not at completion, so the sequence of random draws follows the
    // order of Load calls, whatever the latencies are.
    const bool fill = DrawChance(rate);
    core_->timers.After(SettingSeconds(s, "appOpen.loadLatencySec", kLoadLatencySec),
                        [weak, adUnitId, fill, onComplete] {
                            if (weak.expired()) return;
                            if (!fill) {
                                AppOpenAdError e{"No fill"};
                                onComplete(nullptr, &e);
                                return;
                            }
                            onComplete(std::make_shared<DesktopAppOpenAd>(weak, adUnitId), nullptr);
                        });
}

void DesktopAppOpenAds::RunOnNextFrame(std::function<void()> action) {
    // An empty action is dropped here, so the queue is never given a function that cannot be
    // called.
    if (action) core_->queue->Post(std::move(action));
}

AdOverlay* DesktopAppOpenAds::overlay() const {
    return core_->overlay.Get();
}

}  // namespace hw::platform
