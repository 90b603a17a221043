// The desktop ad stand-ins: the simulated mediation network (latency, fill, failures from the
// settings, repeatable for a seed, events only from the frame's dispatcher), its full-screen
// overlays and banner strip, and the simulated app-open ads with the window's focus.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/runtime/AppFocus.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "platform/DesktopPlatform.h"
#include "platform/PlatformDispatcher.h"
#include "platform/PlatformServices.h"
#include "platform/ads/AdOverlay.h"
#include "platform/ads/DesktopAdMediation.h"
#include "platform/appopen/DesktopAppOpenAds.h"

namespace {

using namespace hw::platform;
using Strings = std::vector<std::string>;

// A quarter is exact in binary, so frame times add up without rounding and a one-second wait is
// exactly four frames.
constexpr float kDt = 0.25f;

// Quick defaults for tests: init in one frame, loads in one second.
constexpr const char* kQuick = R"({
  "ads": {"appKey": "k", "initLatencySec": 0, "loadLatencySec": 1, "fillRate": 1,
          "interstitial": {"closeAfterSec": 2, "revenue": 0.5},
          "rewarded": {"durationSec": 4, "closeAfterSec": 1, "revenue": -1},
          "banner": {"heightUnits": 150}},
  "appOpen": {"initLatencySec": 0, "loadLatencySec": 1, "closeAfterSec": 1,
              "tier1": {"unitId": "a", "fillRate": 0}, "tier2": {"unitId": "b", "fillRate": 1}}
})";

struct DesktopAds : ::testing::Test {
    explicit DesktopAds(const char* settings = kQuick, bool headless = false) {
        engine.MakeCurrent();
        engine.clock().SetFixedStep(true, kDt);
        services.settings = PlatformSettings::FromJson(settings, "test settings");
        DesktopPlatformOptions o;
        o.headless = headless;
        InstallDesktopAds(services, o);
        PlatformServices::SetCurrent(&services);
        engine.CreateGameObject("dispatcher").AddComponent<PlatformDispatcher>();
        Listen();
    }
    // This body runs before the members are destroyed, so the global pointer is cleared while the
    // services still exist. The focus state is shared by the whole process and would otherwise
    // carry over into the next test.
    ~DesktopAds() override {
        PlatformServices::SetCurrent(nullptr);
        hw::AppFocus::Reset();
    }
    // The cast is unchecked and relies on InstallDesktopAds having put the desktop type there.
    // Once a test resets adMediation, this must not be called.
    DesktopAdMediation& ads() {
        return *static_cast<DesktopAdMediation*>(services.adMediation.get());
    }
    DesktopAppOpenAds& appOpen() {
        return *static_cast<DesktopAppOpenAds*>(services.appOpenAds.get());
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Step(kDt);
    }
    // One frame is enough because the init latency in these settings is 0. Rewarded videos begin
    // loading from here on, while interstitials and banners wait for a load call.
    void Started() {
        ads().Init("k", {AdUnit::RewardedVideo, AdUnit::Interstitial, AdUnit::Banner});
        Frames(1);
        ASSERT_TRUE(ads().initialized());
    }
    // Every event, by name, in the order raised.
    void Listen() {
        auto& e = ads().events();
        // Makes a handler that accepts whatever arguments an event carries and drops them, so one
        // helper serves events of different signatures. Only the pointer to the name is kept,
        // which is fine for string literals.
        auto on = [this](const char* name) {
            return [this, name](auto&&...) { raised.push_back(name); };
        };
        e.onSdkInitializationCompleted.Subscribe(on("init"));
        e.onImpressionSuccess.Subscribe([this](const ImpressionData& d) {
            raised.push_back("impression");
            impressions.push_back(d);
        });
        e.onInterstitialAdReady.Subscribe(on("inter ready"));
        e.onInterstitialAdLoadFailed.Subscribe(on("inter load failed"));
        e.onInterstitialAdOpened.Subscribe(on("inter opened"));
        e.onInterstitialAdShowFailed.Subscribe(on("inter show failed"));
        e.onInterstitialAdClicked.Subscribe(on("inter clicked"));
        e.onInterstitialAdClosed.Subscribe(on("inter closed"));
        // The flag is turned into two names, so that gaining and losing a video can be told apart
        // in the list.
        e.onRewardedVideoAvailabilityChanged.Subscribe(
            [this](bool a) { raised.push_back(a ? "rewarded available" : "rewarded gone"); });
        e.onRewardedVideoAdOpened.Subscribe(on("rewarded opened"));
        e.onRewardedVideoAdRewarded.Subscribe(on("rewarded"));
        e.onRewardedVideoAdClosed.Subscribe(on("rewarded closed"));
        e.onRewardedVideoAdLoadFailed.Subscribe(on("rewarded load failed"));
        e.onBannerAdLoaded.Subscribe(on("banner loaded"));
        e.onBannerAdLoadFailed.Subscribe(on("banner load failed"));
    }
    // Compares whole names, so "rewarded" is not satisfied by "rewarded closed".
    bool Raised(const std::string& what) const {
        return std::find(raised.begin(), raised.end(), what) != raised.end();
    }
    // Steps first and looks afterwards, giving the number of frames taken or -1 at the limit. A
    // name already in the list ends the wait after one frame, so clear raised before waiting for a
    // repeat of an event.
    int FramesUntil(const std::string& what, int limit = 400) {
        for (int i = 1; i <= limit; ++i) {
            Frames(1);
            if (Raised(what)) return i;
        }
        return -1;
    }

    // Declared first and therefore destroyed last: the services and the recorded events go before
    // the engine does.
    hw::Engine engine;
    PlatformServices services;
    Strings raised;
    std::vector<ImpressionData> impressions;
};

TEST_F(DesktopAds, EventsComeFromTheFrameNeverFromInsideTheCall) {
    ads().Init("k", {AdUnit::RewardedVideo});
    EXPECT_TRUE(raised.empty()) << "initialising raises nothing by itself";
    Frames(1);
    EXPECT_EQ(raised, Strings{"init"});
    // Rewarded videos load by themselves after Init: one second later.
    EXPECT_EQ(FramesUntil("rewarded available"), 4);
    EXPECT_TRUE(ads().IsRewardedVideoAvailable());

    ads().LoadInterstitial();
    ads().LoadInterstitial();  // one load at a time
    EXPECT_FALSE(Raised("inter ready"));
    EXPECT_EQ(FramesUntil("inter ready"), 4);
    EXPECT_EQ(std::count(raised.begin(), raised.end(), std::string("inter ready")), 1);
    EXPECT_TRUE(ads().IsInterstitialReady());
}

TEST_F(DesktopAds, WithoutAnAppKeyTheNetworkStaysOff) {
    ads().Init("", {AdUnit::RewardedVideo, AdUnit::Interstitial});
    // Five seconds, well past the one-second load, so a rewarded video loading by itself would
    // have shown up.
    Frames(20);
    EXPECT_TRUE(raised.empty());
    // A load on a network that is off is still answered, with a failure, so the caller is not left
    // waiting.
    ads().LoadInterstitial();
    Frames(2);
    EXPECT_EQ(raised, Strings{"inter load failed"});
}

TEST_F(DesktopAds, AnInterstitialIsAnOverlayThatClosesOnlyOnceItsCountdownAllows) {
    Started();
    ads().LoadInterstitial();
    ASSERT_GT(FramesUntil("inter ready"), 0);
    ads().ShowInterstitial("Replay_4");
    // The overlay exists as soon as the show call returns; only the events wait for the next
    // frame.
    AdOverlay* overlay = ads().overlay();
    ASSERT_NE(overlay, nullptr);
    // Showing uses up the loaded ad, so another one needs a new load.
    EXPECT_FALSE(ads().IsInterstitialReady());
    Frames(1);
    EXPECT_TRUE(Raised("inter opened"));
    ASSERT_EQ(impressions.size(), 1u);
    EXPECT_EQ(impressions[0].placement, "Replay_4");
    EXPECT_EQ(impressions[0].adUnit, "interstitial");
    EXPECT_EQ(impressions[0].revenue, 0.5);
    EXPECT_FALSE(impressions[0].adNetwork.empty());
    // It sits over everything and survives scene changes.
    EXPECT_GE(overlay->GetComponent<hw::Canvas>()->sortingOrder, 1000);
    EXPECT_EQ(overlay->gameObject().scene(), &engine.scenes().dontDestroyScene());

    // Tapping the ad is a click; the close button waits for its 2-second countdown.
    overlay->Click();
    EXPECT_FALSE(overlay->closeAvailable());
    EXPECT_FALSE(overlay->PressClose());
    EXPECT_FALSE(overlay->closeButton()->activeSelf());
    // Together with the frame stepped above this makes nine, or 2.25 seconds, just past the
    // 2-second countdown.
    Frames(8);
    ASSERT_TRUE(overlay->closeAvailable());
    EXPECT_TRUE(overlay->closeButton()->activeSelf());
    EXPECT_FALSE(Raised("inter closed"));
    // Presses the real button instead of calling PressClose, so its wiring to the overlay is
    // covered too.
    overlay->closeButton()->GetComponent<hw::Button>()->Press();
    Frames(1);
    EXPECT_EQ(ads().overlay(), nullptr);
    EXPECT_TRUE(Raised("inter clicked"));
    EXPECT_TRUE(Raised("inter closed"));

    // Nothing loaded: the show fails (on the next frame).
    raised.clear();
    ads().ShowInterstitial("again");
    EXPECT_TRUE(raised.empty());
    Frames(1);
    EXPECT_EQ(raised, Strings{"inter show failed"});
}

TEST_F(DesktopAds, ARewardedVideoPaysOnlyWhenItsCountdownRanOut) {
    Started();
    ASSERT_GT(FramesUntil("rewarded available"), 0);
    // Closed after 2 of its 4 seconds: no reward.
    ads().ShowRewardedVideo("Hint");
    AdOverlay* overlay = ads().overlay();
    ASSERT_NE(overlay, nullptr);
    // Two seconds lie between the two limits: closing is allowed after 1, the reward is due after
    // 4.
    Frames(8);
    ASSERT_TRUE(overlay->closeAvailable());
    EXPECT_FALSE(overlay->rewardEarned());
    overlay->PressClose();
    Frames(1);
    EXPECT_TRUE(Raised("rewarded closed"));
    EXPECT_FALSE(Raised("rewarded"));
    ASSERT_EQ(impressions.size(), 1u);
    EXPECT_FALSE(impressions[0].revenue.has_value()) << "a negative revenue setting: none";

    // The next video loads by itself; watched to the end it pays, before its close.
    raised.clear();
    ASSERT_GT(FramesUntil("rewarded available"), 0);
    ads().ShowRewardedVideo("Hint");
    overlay = ads().overlay();
    ASSERT_NE(overlay, nullptr);
    ASSERT_GT(FramesUntil("rewarded"), 0);
    EXPECT_TRUE(overlay->rewardEarned());
    EXPECT_FALSE(Raised("rewarded closed"));
    overlay->PressClose();
    Frames(1);
    // The list is in the order raised, so comparing positions compares times. A missing reward
    // would give the end position, which is not before the close.
    const auto rewardedAt = std::find(raised.begin(), raised.end(), "rewarded");
    const auto closedAt = std::find(raised.begin(), raised.end(), "rewarded closed");
    EXPECT_LT(rewardedAt, closedAt);
}

TEST_F(DesktopAds, TheBannerIsAStripAlongTheBottomOfTheScreen) {
    Started();
    ads().LoadBanner({true}, BannerPosition::Bottom);
    ASSERT_GT(FramesUntil("banner loaded"), 0);
    EXPECT_EQ(ads().banner(), nullptr) << "loaded is not displayed";
    ads().DisplayBanner();
    hw::GameObject* banner = ads().banner();
    ASSERT_NE(banner, nullptr);
    engine.Step(kDt);
    // The strip is taken as the first child of the banner object, which carries the canvas; the
    // order of the children matters here.
    auto* strip = banner->transform().children()[0]->gameObject().GetComponent<hw::RectTransform>();
    ASSERT_NE(strip, nullptr);
    auto* canvas = banner->GetComponent<hw::Canvas>();
    canvas->UpdateLayout();
    const hw::Rect r = strip->rect();
    EXPECT_FLOAT_EQ(r.w, canvas->canvasSize().x) << "full width";
    EXPECT_FLOAT_EQ(r.h, 150);
    // The canvas has its origin in the middle, so the bottom of the screen is at minus half its
    // height. The strip's own origin lies on its bottom edge, hence no half of the 150 units is
    // added.
    EXPECT_FLOAT_EQ(strip->transform().localPosition().y, -canvas->canvasSize().y / 2)
        << "its bottom edge on the screen's";
    Frames(1);
    EXPECT_TRUE(Raised("impression"));
    // Hiding gives up the banner object altogether; it is not merely switched off.
    ads().HideBanner();
    EXPECT_EQ(ads().banner(), nullptr);
}

TEST_F(DesktopAds, FillRatesDrawFromTheSeededGeneratorSoARunRepeats) {
    // Plays one session and returns its load results as letters, R for a fill and F for a failure.
    // Each call has its own engine and services, so two runs share nothing but the seed.
    auto run = [](uint32_t seed) {
        hw::Engine e;
        e.MakeCurrent();
        e.random().Seed(seed);
        e.clock().SetFixedStep(true, kDt);
        PlatformServices s;
        s.settings = PlatformSettings::FromJson(
            R"({"ads": {"initLatencySec": 0, "loadLatencySec": 0.5,
                        "interstitial": {"fillRate": 0.5, "closeAfterSec": 0}}})",
            "t");
        InstallDesktopAds(s, {});
        PlatformServices::SetCurrent(&s);
        e.CreateGameObject("d").AddComponent<PlatformDispatcher>();
        std::string outcomes;
        s.adMediation->events().onInterstitialAdReady.Subscribe([&] { outcomes += 'R'; });
        s.adMediation->events().onInterstitialAdLoadFailed.Subscribe(
            [&](const AdError&) { outcomes += 'F'; });
        s.adMediation->Init("k", {AdUnit::Interstitial});
        e.Step(kDt);
        // One round is four frames, a full second, which leaves room for the half-second load to
        // be answered. A filled ad is shown and closed in the round after its load; a failed load
        // is simply asked for again in the next one.
        for (int i = 0; i < 40; ++i) {
            if (!s.adMediation->IsInterstitialReady()) s.adMediation->LoadInterstitial();
            if (s.adMediation->IsInterstitialReady()) s.adMediation->ShowInterstitial("x");
            if (AdOverlay* o = static_cast<DesktopAdMediation&>(*s.adMediation).overlay())
                o->PressClose();
            for (int f = 0; f < 4; ++f) e.Step(kDt);
        }
        // Both the services and the engine are locals of this run, so the global pointer must be
        // cleared before they go.
        PlatformServices::SetCurrent(nullptr);
        return outcomes;
    };
    const std::string a = run(7), b = run(7);
    EXPECT_EQ(a, b);
    EXPECT_NE(a.find('R'), std::string::npos);
    EXPECT_NE(a.find('F'), std::string::npos) << "a fill rate of one half both fills and fails";
    // Each run made its own engine current, so the fixture's is put back before its teardown.
    engine.MakeCurrent();
}

TEST_F(DesktopAds, ARateOutOfRangeFallsBackToItsDefault) {
    PlatformServices s;
    s.settings = PlatformSettings::FromJson(
        R"({"ads": {"initLatencySec": -3, "interstitial": {"fillRate": 2, "loadLatencySec": 0}}})",
        "bad settings");
    InstallDesktopAds(s, {});
    // The fixture's dispatcher serves whichever services are current, so pointing at these is
    // enough and no second dispatcher is needed.
    PlatformServices::SetCurrent(&s);
    bool ready = false;
    s.adMediation->events().onInterstitialAdReady.Subscribe([&] { ready = true; });
    s.adMediation->Init("k", {AdUnit::Interstitial});
    for (int i = 0; i < 4; ++i) engine.Step(kDt);  // the default half second
    s.adMediation->LoadInterstitial();
    // The load latency of 0 is a valid setting and is kept: two frames suffice, where the
    // fixture's one second would take four.
    engine.Step(kDt);
    engine.Step(kDt);
    EXPECT_TRUE(ready) << "fill rate 2 is out of range: the default (always) applies";
    // Restored before the local services go out of scope, since the pointer would otherwise
    // outlive them.
    PlatformServices::SetCurrent(&services);
}

// The same fixture without a screen. Closing is allowed after 1 second but the reward takes 3, so
// the test can tell which of the two the automatic close waits for.
struct HeadlessAds : DesktopAds {
    HeadlessAds()
        : DesktopAds(R"({"ads": {"appKey": "k", "initLatencySec": 0, "loadLatencySec": 0,
                                 "headlessAutoCloseSec": 0.5,
                                 "rewarded": {"durationSec": 3, "closeAfterSec": 1}}})",
                     true) {}
};

TEST_F(HeadlessAds, OverlaysCloseThemselvesAfterTheirCountdownsRanOut) {
    Started();
    ASSERT_GT(FramesUntil("rewarded available"), 0);
    ads().ShowRewardedVideo("Skip");
    // 3 s of video and half a second more: 14 frames of a quarter second, then the close.
    EXPECT_EQ(FramesUntil("rewarded closed"), 15);
    EXPECT_TRUE(Raised("rewarded")) << "closed by itself only after the reward";
}

TEST_F(DesktopAds, AppOpenAdsLoadByTierUnitIdAndShowAsAnOverlay) {
    DesktopAppOpenAds& aoa = appOpen();
    bool inited = false;
    aoa.Initialize([&] { inited = true; });
    EXPECT_FALSE(inited);
    Frames(1);
    ASSERT_TRUE(inited);

    // Shared with the callback, because the wait in load gives up after eight frames and an answer
    // arriving later still needs somewhere to go.
    struct Result {
        std::shared_ptr<IAppOpenAd> ad;
        std::string error;
        bool done = false;
    };
    auto load = [&](const std::string& id) {
        auto r = std::make_shared<Result>();
        aoa.Load(id, ScreenOrientation::Portrait,
                 [r](std::shared_ptr<IAppOpenAd> ad, const AppOpenAdError* e) {
                     r->ad = ad;
                     // A null error means the load succeeded, which leaves the text empty.
                     r->error = e != nullptr ? e->message : "";
                     r->done = true;
                 });
        // Up to two seconds for a one-second load, ending at the first answer.
        for (int i = 0; i < 8 && !r->done; ++i) Frames(1);
        return r;
    };
    EXPECT_FALSE(load("a")->ad) << "tier 1 never fills in these settings";
    EXPECT_EQ(load("")->error, "no ad unit id");
    auto loaded = load("b");
    ASSERT_TRUE(loaded->ad);
    // Every request is recorded in order, the refused and the unfilled ones included.
    EXPECT_EQ(aoa.loadRequests(), (Strings{"a", "", "b"}));

    Strings seen;
    loaded->ad->OnAdFullScreenContentOpened.Subscribe([&] { seen.push_back("opened"); });
    loaded->ad->OnAdPaid.Subscribe(
        [&](const std::string& c, int64_t) { seen.push_back("paid " + c); });
    loaded->ad->OnAdFullScreenContentClosed.Subscribe([&] { seen.push_back("closed"); });
    loaded->ad->OnAdFullScreenContentFailed.Subscribe(
        [&](const AppOpenAdError& e) { seen.push_back("failed: " + e.message); });
    loaded->ad->Show();
    ASSERT_NE(aoa.overlay(), nullptr);
    // 1.25 seconds, past the 1-second countdown; PressClose would be refused before that.
    Frames(5);
    ASSERT_TRUE(aoa.overlay()->PressClose());
    Frames(1);
    loaded->ad->Show();  // spent
    Frames(1);
    // The second show opens nothing and reports through the failure event of the same ad object.
    // Payment is reported after opening and before the close.
    EXPECT_EQ(seen, (Strings{"opened", "paid USD", "closed", "failed: the ad was already shown"}));
}

TEST_F(DesktopAds, TheWindowsFocusIsTheAppState) {
    std::vector<AppState> states;
    appOpen().appStateChanged.Subscribe([&](AppState s) { states.push_back(s); });
    hw::AppFocus::Notify(false);
    hw::AppFocus::Notify(true);
    // No frame is stepped in between: focus changes reach the subscribers inside Notify itself,
    // unlike the ad events.
    EXPECT_EQ(states, (std::vector<AppState>{AppState::Background, AppState::Foreground}));
}

TEST_F(DesktopAds, AnOverlayOutlivingItsNetworkReportsToNobody) {
    Started();
    ads().LoadInterstitial();
    ASSERT_GT(FramesUntil("inter ready"), 0);
    ads().ShowInterstitial("x");
    // Held by handle because the overlay is destroyed during the test, and a handle then reads as
    // null.
    hw::Handle<AdOverlay> overlay = ads().overlay()->handle();
    ads().LoadBanner({true}, BannerPosition::Bottom);
    services.adMediation.reset();  // pending loads and the shown ad outlive the network
    // Three seconds run past both the banner's one-second load, now without a network to report
    // to, and the overlay's 2-second countdown, so that the close below is accepted.
    Frames(12);
    ASSERT_NE(overlay.Get(), nullptr);
    overlay.Get()->Click();
    EXPECT_TRUE(overlay.Get()->PressClose());
    // With no network left to clear it away, the closed overlay still has to remove itself.
    Frames(2);
    EXPECT_EQ(overlay.Get(), nullptr);
}

}  // namespace
