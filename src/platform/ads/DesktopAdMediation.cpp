/*
 * Simulates an ad network with interstitials, rewarded videos and a banner, each a small state
 * machine moved on by timers. A load draws its outcome at once and reports it after a configurable
 * latency; a show opens an AdOverlay whose callbacks set the state back and raise the game's
 * events. Events are raised from timers, never inside the call that caused them, so a caller has
 * returned before its listeners run. Each deferred callback holds a copy of alive_ and tests it
 * before touching the object. Interstitial and rewarded ads share overlay_, so one full-screen ad
 * shows at a time.
 */
#include "platform/ads/DesktopAdMediation.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "platform/SimSettings.h"
#include "platform/ads/AdOverlay.h"

namespace hw::platform {

namespace {

// Error codes of the simulated network, in the ranges mediation SDKs use.
constexpr int kNotInitialized = 508;
// Reported both when a load comes back empty and when a show is asked for with no ad ready or
// another overlay still up.
constexpr int kNoFill = 509;
// Reported when the show-failure draw hits, and when no overlay could be opened for lack of an
// engine.
constexpr int kShowFailed = 520;

// Defaults of every setting (docs/platform.md).
constexpr double kInitLatencySec = 0.5;
constexpr double kLoadLatencySec = 1.5;
constexpr double kFillRate = 1.0;
constexpr double kShowFailRate = 0.0;
constexpr double kHeadlessAutoCloseSec = 1.0;
constexpr double kInterCloseAfterSec = 5;
constexpr double kRewardedDurationSec = 15;
// Earlier than the 15 s reward on purpose of the defaults: from 5 s to 15 s the player can close
// the video and forfeit the reward.
constexpr double kRewardedCloseAfterSec = 5;
constexpr double kRewardedRetrySec = 10;
constexpr double kBannerHeightUnits = 150;  // a standard 50-point banner on a 1080-wide screen
constexpr int kBannerSortingOrder = 900;    // over the game's screens, under full-screen ads

// Builds the settings key of one ad unit: Key("rewarded", "fillRate") is "ads.rewarded.fillRate".
std::string Key(const char* unit, const char* key) {
    return std::string("ads.") + unit + "." + key;
}

}  // namespace

DesktopAdMediation::DesktopAdMediation(PlatformSettings settings, MainThreadQueue& mainThread,
                                       DesktopAdsOptions options)
    : settings_(std::move(settings)), options_(options), timers_(mainThread) {}

// Timers and overlay callbacks can outlive this object. They share the flag through their own copy
// of the pointer, see it false and return before using `this`.
DesktopAdMediation::~DesktopAdMediation() {
    *alive_ = false;
    // Objects of the engine are not touched here: at shutdown the engine may already be gone.
}

// Looks a duration up under two names, the unit's own and the shared one: for the banner's
// loadLatencySec these are "ads.banner.loadLatencySec" and "ads.loadLatencySec". The fallback is
// the built-in default.
double DesktopAdMediation::Seconds(const char* unit, const char* key, double fallback) const {
    return SettingSeconds(settings_, Key(unit, key), std::string("ads.") + key, fallback);
}

double DesktopAdMediation::Rate(const char* unit, const char* key, double fallback) const {
    return SettingRate(settings_, Key(unit, key), std::string("ads.") + key, fallback);
}

void DesktopAdMediation::Init(const std::string& appKey, const std::vector<AdUnit>& units) {
    if (initStarted_) {
        spdlog::warn("ads: the mediation is already initialised; Init ignored");
        return;
    }
    if (appKey.empty()) {
        // As a real SDK: no key, no ads. The key itself is never logged.
        spdlog::error("ads: no app key is set (ads.appKey); the ad network stays off");
        return;
    }
    // Set only after the key check, so an Init refused for an empty key can be repeated with a
    // real one. It blocks a second Init from here on, while initialized_ turns true only after the
    // latency.
    initStarted_ = true;
    rewardedUnit_ = std::find(units.begin(), units.end(), AdUnit::RewardedVideo) != units.end();
    spdlog::info("ads: initialising the simulated ad network (personalised ads {})",
                 consent_ ? (*consent_ ? "consented to" : "not consented to") : "never asked");
    auto alive = alive_;
    timers_.After(SettingSeconds(settings_, "ads.initLatencySec", kInitLatencySec), [this, alive] {
        if (!*alive) return;
        initialized_ = true;
        events_.onSdkInitializationCompleted.Raise();
        // Comes after the completion event, so listeners hear that the network is up before any
        // rewarded result. Units without RewardedVideo never start this load.
        if (rewardedUnit_) LoadRewarded();
    });
}

void DesktopAdMediation::ValidateIntegration() {
    spdlog::info(
        "ads: integration of the simulated network is valid (track network {}, "
        "client-side callbacks {}, adapter debugging {})",
        trackNetworkState_, clientSideCallbacks_, adaptersDebug_);
}

// Fills the record for one shown ad. `unit` picks the settings key for the revenue, while `adUnit`
// is the name reported to the game; for a rewarded video they are "rewarded" and "rewarded_video".
ImpressionData DesktopAdMediation::Impression(const char* unit, const char* adUnit,
                                              const std::string& placement) const {
    ImpressionData d;
    d.adUnit = adUnit;
    d.country = settings_.String("ads.country", "US");
    d.placement = placement;
    d.adNetwork = settings_.String("ads.network", "desktop_simulated");
    d.instanceName = "Desktop simulated";
    d.instanceId = "0";
    // A negative revenue stands for an impression that carries none.
    const double revenue = settings_.Number(Key(unit, "revenue"), 0.01);
    if (revenue >= 0) d.revenue = revenue;
    d.precision = "ESTIMATED";
    nlohmann::json all = {
        {"adUnit", d.adUnit},       {"country", d.country},           {"placement", d.placement},
        {"adNetwork", d.adNetwork}, {"instanceName", d.instanceName}, {"instanceId", d.instanceId},
        {"precision", d.precision}};
    // The key is present in either case: a revenue setting of 0.02 is written as 0.02, a negative
    // one as null.
    all["revenue"] = d.revenue ? nlohmann::json(*d.revenue) : nlohmann::json(nullptr);
    d.allData = all.dump();
    return d;
}

// Raises both impression events with the same data, which the timer holds by value because the
// caller's record is gone by then.
void DesktopAdMediation::RaiseImpression(const ImpressionData& data) {
    auto alive = alive_;
    timers_.Next([this, alive, data] {
        if (!*alive) return;
        events_.onImpressionDataReady.Raise(data);
        events_.onImpressionSuccess.Raise(data);
    });
}

// ---- interstitial --------------------------------------------------------------------------

void DesktopAdMediation::LoadInterstitial() {
    auto alive = alive_;
    if (!initialized_) {
        timers_.Next([this, alive] {
            if (*alive)
                events_.onInterstitialAdLoadFailed.Raise({kNotInitialized, "not initialised"});
        });
        return;
    }
    if (inter_ != Inter::Idle) return;  // one at a time; a ready ad stays ready
    inter_ = Inter::Loading;
    // Drawn now and carried into the timer, so the outcome is fixed when the load starts and only
    // its report waits.
    const bool fill = DrawChance(Rate("interstitial", "fillRate", kFillRate));
    timers_.After(Seconds("interstitial", "loadLatencySec", kLoadLatencySec), [this, alive, fill] {
        // A result counts only while the state is still Loading.
        if (!*alive || inter_ != Inter::Loading) return;
        if (fill) {
            inter_ = Inter::Ready;
            events_.onInterstitialAdReady.Raise();
        } else {
            inter_ = Inter::Idle;
            events_.onInterstitialAdLoadFailed.Raise({kNoFill, "No fill"});
        }
    });
}

void DesktopAdMediation::ShowInterstitial(const std::string& placement) {
    auto alive = alive_;
    // The overlay test also covers a rewarded video: a ready interstitial is refused while one is
    // on screen, and stays ready.
    if (inter_ != Inter::Ready || overlay_.Get() != nullptr) {
        timers_.Next([this, alive] {
            if (*alive) events_.onInterstitialAdShowFailed.Raise({kNoFill, "No ads to show"});
        });
        return;
    }
    if (DrawChance(Rate("interstitial", "showFailRate", kShowFailRate))) {
        // A failed show uses the ad up, so the game has to load a new one.
        inter_ = Inter::Idle;
        timers_.Next([this, alive] {
            if (*alive) events_.onInterstitialAdShowFailed.Raise({kShowFailed, "Show failed"});
        });
        return;
    }
    AdOverlayContent content;
    content.headline = "Interstitial";
    content.closeAfterSec = float(Seconds("interstitial", "closeAfterSec", kInterCloseAfterSec));
    if (options_.headless)
        content.autoCloseSec =
            float(SettingSeconds(settings_, "ads.headlessAutoCloseSec", kHeadlessAutoCloseSec));
    AdOverlay* overlay = AdOverlay::Open(content);
    // The state has not been changed yet, so with no engine to draw in the ad stays Ready.
    if (overlay == nullptr) {
        timers_.Next([this, alive] {
            if (*alive) events_.onInterstitialAdShowFailed.Raise({kShowFailed, "no screen"});
        });
        return;
    }
    inter_ = Inter::Showing;
    overlay_ = overlay->handle();
    overlay->onClicked = [this, alive] {
        if (!*alive) return;
        timers_.Next([this, alive] {
            if (*alive) events_.onInterstitialAdClicked.Raise();
        });
    };
    overlay->onClosed = [this, alive](bool) {
        if (!*alive) return;
        // The state is freed at once but the event follows in the next drain, so a listener that
        // calls LoadInterstitial on the closed event finds it Idle and the load is accepted.
        inter_ = Inter::Idle;
        timers_.Next([this, alive] {
            if (*alive) events_.onInterstitialAdClosed.Raise();
        });
    };
    // Queued ahead of the impression below; timers due together run in the order they were set, so
    // opened and show-succeeded are heard first.
    timers_.Next([this, alive] {
        if (!*alive) return;
        events_.onInterstitialAdOpened.Raise();
        events_.onInterstitialAdShowSucceeded.Raise();
    });
    RaiseImpression(Impression("interstitial", "interstitial",
                               placement.empty() ? "DefaultInterstitial" : placement));
}

// ---- rewarded video ------------------------------------------------------------------------

void DesktopAdMediation::LoadRewarded() {
    // Makes repeated calls harmless: a retry timer that fires while a video is loading, available
    // or showing does nothing.
    if (rewarded_ != Rewarded::Idle) return;
    rewarded_ = Rewarded::Loading;
    auto alive = alive_;
    const bool fill = DrawChance(Rate("rewarded", "fillRate", kFillRate));
    timers_.After(Seconds("rewarded", "loadLatencySec", kLoadLatencySec), [this, alive, fill] {
        if (!*alive || rewarded_ != Rewarded::Loading) return;
        if (fill) {
            rewarded_ = Rewarded::Available;
            events_.onRewardedVideoAvailabilityChanged.Raise(true);
            return;
        }
        // Back to Idle before the retry is set, since LoadRewarded starts only from there. With a
        // fill rate that keeps failing this repeats, each round taking the load latency plus the
        // retry delay.
        rewarded_ = Rewarded::Idle;
        events_.onRewardedVideoAdLoadFailed.Raise({kNoFill, "No fill"});
        // The SDK keeps trying by itself; the game never asks for a rewarded load.
        timers_.After(SettingSeconds(settings_, "ads.rewarded.retrySec", kRewardedRetrySec),
                      [this, alive] {
                          if (*alive) LoadRewarded();
                      });
    });
}

void DesktopAdMediation::ShowRewardedVideo(const std::string& placement) {
    auto alive = alive_;
    if (rewarded_ != Rewarded::Available || overlay_.Get() != nullptr) {
        timers_.Next([this, alive] {
            if (*alive) events_.onRewardedVideoAdShowFailed.Raise({kNoFill, "No ads to show"});
        });
        return;
    }
    if (DrawChance(Rate("rewarded", "showFailRate", kShowFailRate))) {
        // The video is used up. The timer withdraws the availability first, then reports the
        // failure, then loads the next one, so a new "available" cannot come before the
        // "unavailable".
        rewarded_ = Rewarded::Idle;
        timers_.Next([this, alive] {
            if (!*alive) return;
            events_.onRewardedVideoAvailabilityChanged.Raise(false);
            events_.onRewardedVideoAdShowFailed.Raise({kShowFailed, "Show failed"});
            LoadRewarded();
        });
        return;
    }
    AdOverlayContent content;
    content.headline = "Rewarded video";
    content.rewardAfterSec = float(Seconds("rewarded", "durationSec", kRewardedDurationSec));
    content.closeAfterSec = float(Seconds("rewarded", "closeAfterSec", kRewardedCloseAfterSec));
    if (options_.headless)
        content.autoCloseSec =
            float(SettingSeconds(settings_, "ads.headlessAutoCloseSec", kHeadlessAutoCloseSec));
    AdOverlay* overlay = AdOverlay::Open(content);
    if (overlay == nullptr) {
        timers_.Next([this, alive] {
            if (*alive) events_.onRewardedVideoAdShowFailed.Raise({kShowFailed, "no screen"});
        });
        return;
    }
    rewarded_ = Rewarded::Showing;
    overlay_ = overlay->handle();
    RewardPlacement reward;
    // The default name goes into the reward as well as the impression, so both report the same
    // placement.
    reward.placementName = placement.empty() ? "DefaultRewardedVideo" : placement;
    reward.rewardName = settings_.String("ads.rewarded.rewardName", "Reward");
    // Clamped as a 64-bit value before the cast, so a huge setting cannot overflow int: 5000000
    // becomes 1000000 and -3 becomes 0.
    reward.rewardAmount =
        int(std::clamp<int64_t>(settings_.Int("ads.rewarded.rewardAmount", 1), 0, 1000000));
    // The reward is captured by value in each callback, as this function has returned long before
    // the player taps or finishes.
    overlay->onClicked = [this, alive, reward] {
        if (!*alive) return;
        timers_.Next([this, alive, reward] {
            if (*alive) events_.onRewardedVideoAdClicked.Raise(reward);
        });
    };
    // Only queues the events; the overlay stays open until it is closed. As the reward timer is
    // set before the one for closing, listeners hear "rewarded" before "closed".
    overlay->onReward = [this, alive, reward] {
        if (!*alive) return;
        timers_.Next([this, alive, reward] {
            if (!*alive) return;
            events_.onRewardedVideoAdEnded.Raise();
            events_.onRewardedVideoAdRewarded.Raise(reward);
        });
    };
    // The flag saying whether the reward was earned is not needed, because onReward has reported
    // it already. The next video is loaded only after the closed event has been raised.
    overlay->onClosed = [this, alive](bool) {
        if (!*alive) return;
        rewarded_ = Rewarded::Idle;
        timers_.Next([this, alive] {
            if (!*alive) return;
            events_.onRewardedVideoAdClosed.Raise();
            LoadRewarded();
        });
    };
    // The video on screen no longer counts as available, so the game is told so before it hears
    // that the ad opened and started.
    timers_.Next([this, alive] {
        if (!*alive) return;
        events_.onRewardedVideoAvailabilityChanged.Raise(false);
        events_.onRewardedVideoAdOpened.Raise();
        events_.onRewardedVideoAdStarted.Raise();
    });
    RaiseImpression(Impression("rewarded", "rewarded_video", reward.placementName));
}

// Null when no full-screen ad is up; an interstitial and a rewarded video are both returned here.
AdOverlay* DesktopAdMediation::overlay() const {
    return overlay_.Get();
}

// ---- banner --------------------------------------------------------------------------------

void DesktopAdMediation::LoadBanner(BannerSize size, BannerPosition position) {
    (void)size;  // the strip always spans the screen's width
    auto alive = alive_;
    if (!initialized_) {
        timers_.Next([this, alive] {
            if (*alive) events_.onBannerAdLoadFailed.Raise({kNotInitialized, "not initialised"});
        });
        return;
    }
    // Only a load in progress blocks a new one. Unlike an interstitial, a loaded banner can be
    // loaded again, and DisplayBanner does nothing until that load is done.
    if (banner_ == Banner::Loading) return;
    banner_ = Banner::Loading;
    bannerPosition_ = position;
    const bool fill = DrawChance(Rate("banner", "fillRate", kFillRate));
    timers_.After(Seconds("banner", "loadLatencySec", kLoadLatencySec), [this, alive, fill] {
        if (!*alive || banner_ != Banner::Loading) return;
        if (fill) {
            banner_ = Banner::Loaded;
            // Each successful load is a new ad, so its first display counts as one more
            // impression.
            bannerCounted_ = false;
            events_.onBannerAdLoaded.Raise();
        } else {
            banner_ = Banner::None;
            // A strip left on screen by an earlier load is hidden when the new load brings no ad.
            if (hw::GameObject* strip = bannerStrip_.Get()) strip->SetActive(false);
            events_.onBannerAdLoadFailed.Raise({kNoFill, "No fill"});
        }
    });
}

void DesktopAdMediation::DisplayBanner() {
    if (banner_ != Banner::Loaded) return;  // nothing loaded: nothing to display
    bannerWanted_ = true;
    // The strip is built at the first display and reused; later calls only switch it on again.
    if (bannerStrip_.Get() == nullptr) OpenBannerStrip();
    if (hw::GameObject* strip = bannerStrip_.Get()) strip->SetActive(true);
    // Showing, hiding and showing the same loaded banner raises one impression, not two.
    if (!bannerCounted_) {
        bannerCounted_ = true;
        RaiseImpression(Impression("banner", "banner", "DefaultBanner"));
    }
}

// Leaves the loaded state alone, so DisplayBanner can bring the strip back without another load.
void DesktopAdMediation::HideBanner() {
    bannerWanted_ = false;
    if (hw::GameObject* strip = bannerStrip_.Get()) strip->SetActive(false);
}

// Reports the strip only while it is switched on; a hidden one gives null although its object
// still exists.
hw::GameObject* DesktopAdMediation::banner() const {
    hw::GameObject* strip = bannerStrip_.Get();
    return strip != nullptr && strip->activeSelf() ? strip : nullptr;
}

void DesktopAdMediation::OpenBannerStrip() {
    hw::Engine* engine = hw::Engine::CurrentOrNull();
    if (engine == nullptr) return;
    hw::GameObject& root = engine->CreateGameObject("AdBanner");
    engine->scenes().DontDestroyOnLoad(root);
    root.AddComponent<hw::Canvas>()->sortingOrder = kBannerSortingOrder;
    // Keeps an odd setting usable: 20 becomes 50 and 1000 becomes 600.
    const float height = float(
        std::clamp(settings_.Number("ads.banner.heightUnits", kBannerHeightUnits), 50.0, 600.0));
    const bool top = bannerPosition_ == BannerPosition::Top;

    hw::GameObject& strip = engine->CreateGameObject("Strip", &root.transform());
    auto* rt = strip.AddComponent<hw::RectTransform>();
    // Anchors and pivot share the same y, 1 for the top and 0 for the bottom, so the strip lies
    // against that screen edge and its height grows inwards. The x anchors 0 and 1 make it span
    // the width.
    rt->anchorMin = {0, top ? 1.0f : 0.0f};
    rt->anchorMax = {1, top ? 1.0f : 0.0f};
    rt->pivot = {0.5f, top ? 1.0f : 0.0f};
    rt->anchoredPosition = {0, 0};
    rt->sizeDelta = {0, height};
    auto* bg = strip.AddComponent<hw::Image>();
    bg->color = hw::Color::FromHex(0xF4F5F8FF);
    // A hairline on the game side, so the strip reads as apart from a light level behind it.
    hw::GameObject& edge = engine->CreateGameObject("Edge", &strip.transform());
    auto* er = edge.AddComponent<hw::RectTransform>();
    // The opposite y to the strip's own: a strip at the top gets its line along the bottom.
    er->anchorMin = {0, top ? 0.0f : 1.0f};
    er->anchorMax = {1, top ? 0.0f : 1.0f};
    er->pivot = {0.5f, top ? 0.0f : 1.0f};
    er->anchoredPosition = {0, 0};
    er->sizeDelta = {0, 4};
    auto* ei = edge.AddComponent<hw::Image>();
    ei->color = hw::Color::FromHex(0xB8BCC8FF);
    ei->raycastTarget = false;
    auto alive = alive_;
    // The whole strip is the button; the edge and the labels take no raycast, so they do not get
    // in the way of a tap.
    strip.AddComponent<hw::Button>()->onClick.AddListener([this, alive] {
        if (!*alive) return;
        timers_.Next([this, alive] {
            if (*alive) events_.onBannerAdClicked.Raise();
        });
    });
    // Adds a text as high as the strip, starting x units from its left side and w wide. "Ad"
    // covers 24 to 114, so the message at 120 begins just clear of it.
    auto label = [&](const char* name, const char* text, float x, float w, float size, hw::Color c,
                     hw::HAlign align, hw::FontId font) {
        hw::GameObject& go = engine->CreateGameObject(name, &strip.transform());
        auto* r = go.AddComponent<hw::RectTransform>();
        r->anchorMin = {0, 0};
        r->anchorMax = {0, 1};
        r->pivot = {0, 0.5f};
        r->anchoredPosition = {x, 0};
        r->sizeDelta = {w, 0};
        auto* t = go.AddComponent<hw::Text>();
        t->text = text;
        t->fontSize = size;
        t->color = c;
        t->hAlign = align;
        t->font = font;
        t->raycastTarget = false;
    };
    label("Tag", "Ad", 24, 90, 40, hw::Color::FromHex(0x8A8FA0FF), hw::HAlign::Left, hw::kFontBold);
    label("Message", "A real banner ad would show here", 120, 900, 42,
          hw::Color::FromHex(0x2D3142FF), hw::HAlign::Left, hw::kFontRegular);
    // The handle is to the root, not the strip inside it, so switching it off hides the canvas
    // with everything on it.
    bannerStrip_ = root.handle();
}

}  // namespace hw::platform
