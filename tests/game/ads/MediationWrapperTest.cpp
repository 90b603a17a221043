// The mediation wrapper: start-up with the stored consent, what it loads once the SDK is up,
// the analytics events each SDK event sends, the retry schedules, impressions to analytics and
// attribution, and events that arrive after the components are gone.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "AdsFixture.h"
#include "platform/PlatformSettings.h"

namespace ads_test {
namespace {

using hw::platform::AdError;
using hw::platform::AdUnit;
using hw::platform::ImpressionData;
using Strings = std::vector<std::string>;

// Checks the ad components against a fake mediation SDK. Tests raise SDK events by hand through
// sdk().ev, or call the components through rig, then compare the fake's counters, the analytics
// events and the attribution revenues. Start-up and impression tests call rig.isManager->Init()
// first; the retry and event-name tests work without it. Delays are measured in game time by
// stepping frames, four to a second, so a 3 second wait is 12 frames.
struct Wrapper : AdsFixture {};

TEST_F(Wrapper, ConsentIsGivenOnlyWhenThePlayerAgreed) {
    struct Case {
        std::optional<int> stored;
        bool consent;
    };
    // A stored 1 means agreed and a stored 2 refused. With nothing stored the player has not
    // answered, and consent must stay false, so a missing key may not count as 1.
    for (const Case& c : {Case{1, true}, Case{2, false}, Case{std::nullopt, false}}) {
        SCOPED_TRACE(c.stored ? std::to_string(*c.stored) : "missing");
        // Each case has its own folder and store, so the 2 written by the second case cannot be
        // read by the third, which needs the key to be missing.
        hw::test::ScopedTempDir dir("hw-consent");
        hw::Preferences prefs(dir.path());
        // Services::prefs is shared state and must point at this case's store before Init runs.
        // The store dies at the end of the pass, hence the fixture's own is put back after the
        // loop.
        Services::prefs = &prefs;
        if (c.stored) prefs.SetInt(VOLQ::ISManager::kConsentKey, *c.stored);
        hw::test::FakePlatform fake;
        hw::GameObject& go = engine.CreateGameObject("consent");
        go.AddComponent<VOLQ::ISManager>()->Init();
        EXPECT_EQ(fake.mediation->consent, c.consent);
        // Destroyed while fake and prefs are still in scope, so the component does not outlive the
        // services it was started with.
        engine.Destroy(go);
    }
    Services::prefs = prefs.get();
}

TEST_F(Wrapper, InitStartsTheSdkWithTheKeyAndTheThreeUnits) {
    platform.services.settings =
        hw::platform::PlatformSettings::FromJson(R"({"ads": {"appKey": "from-settings"}})", "t");
    rig.isManager->Init();
    EXPECT_EQ(sdk().inits, 1);
    EXPECT_EQ(sdk().appKey, "from-settings") << "an empty authored key takes the setting";
    EXPECT_EQ(sdk().units,
              (std::vector<AdUnit>{AdUnit::RewardedVideo, AdUnit::Interstitial, AdUnit::Banner}));
    EXPECT_EQ(sdk().trackNetwork, true);
    EXPECT_EQ(sdk().clientSideCallbacks, true);
    EXPECT_EQ(sdk().adaptersDebug, false);

    // Initialised: validated, one interstitial and one banner asked for.
    sdk().ev.onSdkInitializationCompleted.Raise();
    EXPECT_EQ(sdk().validations, 1);
    EXPECT_EQ(sdk().interstitialLoads, 1);
    EXPECT_EQ(sdk().bannerLoads, 1);
    EXPECT_TRUE(sdk().bannerSize.adaptive);
    EXPECT_EQ(sdk().bannerPosition, hw::platform::BannerPosition::Bottom);
}

TEST_F(Wrapper, RecordingModeLoadsInterstitialsButNeverABanner) {
    rig.bridge->makeVideoQc = true;
    rig.isManager->Init();
    sdk().ev.onSdkInitializationCompleted.Raise();
    EXPECT_EQ(sdk().interstitialLoads, 1);
    EXPECT_EQ(sdk().bannerLoads, 0);
    sdk().ev.onBannerAdLoaded.Raise();  // even a banner that turns up is not displayed
    EXPECT_EQ(sdk().bannerDisplays, 0);
    rig.bridge->ShowBannerAds(true);
    EXPECT_EQ(sdk().bannerDisplays, 0);
}

TEST_F(Wrapper, EachSdkEventSendsItsAnalyticsEvent) {
    struct Case {
        const char* what;
        std::function<void(hw::test::FakeAdMediation&)> raise;
        Strings events;
    };
    // Captured by reference in the lambdas below, so it has to stay alive until the loop has
    // called them.
    const AdError error{509, "No fill"};
    const std::vector<Case> cases = {
        {"interstitial load failed",
         [&](auto& m) { m.ev.onInterstitialAdLoadFailed.Raise(error); },
         {"INTER_AD_LOAD_FAIL"}},
        {"interstitial show failed",
         [&](auto& m) { m.ev.onInterstitialAdShowFailed.Raise(error); },
         {"INTER_AD_DISPLAY_FAIL"}},
        {"interstitial clicked",
         [](auto& m) { m.ev.onInterstitialAdClicked.Raise(); },
         {"INTER_AD_CLICKED"}},
        {"interstitial ready, opened, show succeeded",
         [](auto& m) {
             m.ev.onInterstitialAdReady.Raise();
             m.ev.onInterstitialAdOpened.Raise();
             m.ev.onInterstitialAdShowSucceeded.Raise();
         },
         {}},
        {"rewarded opened",
         [](auto& m) { m.ev.onRewardedVideoAdOpened.Raise(); },
         {"REWARD_AD_DISPLAYED"}},
        {"rewarded clicked",
         [](auto& m) {
             m.ev.onRewardedVideoAdClicked.Raise({"p", "R", 1});
         },
         {"REWARD_AD_CLICKED"}},
        {"rewarded show failed",
         [&](auto& m) { m.ev.onRewardedVideoAdShowFailed.Raise(error); },
         {"REWARD_AD_DISPLAY_FAIL"}},
        {"rewarded load failed",
         [&](auto& m) { m.ev.onRewardedVideoAdLoadFailed.Raise(error); },
         {"REWARD_AD_LOAD_FAIL"}},
        {"rewarded started, ended, availability",
         [](auto& m) {
             m.ev.onRewardedVideoAdStarted.Raise();
             m.ev.onRewardedVideoAdEnded.Raise();
             m.ev.onRewardedVideoAvailabilityChanged.Raise(true);
         },
         {}},
        {"banner clicked, presented, dismissed, left",
         [](auto& m) {
             m.ev.onBannerAdClicked.Raise();
             m.ev.onBannerAdScreenPresented.Raise();
             m.ev.onBannerAdScreenDismissed.Raise();
             m.ev.onBannerAdLeftApplication.Raise();
         },
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Events() keeps growing across the cases, so each one compares only the tail: with 3
        // events logged before, the comparison starts at index 3.
        const size_t before = Events().size();
        c.raise(sdk());
        const Strings all = Events();
        EXPECT_EQ(Strings(all.begin() + long(before), all.end()), c.events);
    }
    // Left true by the availability case in the table; no later case raises that event again.
    EXPECT_TRUE(rig.reward->IsAvailable);
}

TEST_F(Wrapper, AShowFailureReloadsTheInterstitialAtOnce) {
    rig.inter->IsShowing = true;
    sdk().ev.onInterstitialAdShowFailed.Raise({520, "Show failed"});
    EXPECT_FALSE(rig.inter->IsShowing);
    // No frame is stepped after the failure, so the load must be asked for inside the event
    // itself, unlike the delayed retry after a failed load.
    EXPECT_EQ(sdk().interstitialLoads, 1);
}

TEST_F(Wrapper, InterstitialLoadRetriesWaitOneSecondLongerEachTime) {
    // When each retry's load is asked for, in seconds after the failure that started it.
    auto retryAfter = [&] {
        const float failedAt = Now();
        // The loop below steps until this count changes, and gives up after 60 seconds so that a
        // retry that never comes fails the check instead of hanging.
        const int loads = sdk().interstitialLoads;
        sdk().ev.onInterstitialAdLoadFailed.Raise({509, "No fill"});
        while (sdk().interstitialLoads == loads && Now() < failedAt + 60) Frames(1);
        return Now() - failedAt;
    };
    // The wait is 4 seconds plus the number of the attempt: 5, 6, then 7.
    EXPECT_FLOAT_EQ(retryAfter(), 5);
    EXPECT_FLOAT_EQ(retryAfter(), 6);
    RunUntil(Now() + 120);  // much later: the count is never reset
    EXPECT_FLOAT_EQ(retryAfter(), 7);
    EXPECT_EQ(rig.inter->retryAttempt, 3);
}

TEST_F(Wrapper, ABannerThatFailsIsAskedForAgainEveryThreeSecondsUntilOneLoads) {
    rig.banner->LoadBanner();
    ASSERT_EQ(sdk().bannerLoads, 1);
    sdk().ev.onBannerAdLoadFailed.Raise({509, "No fill"});
    const float failedAt = Now();
    while (sdk().bannerLoads == 1 && Now() < failedAt + 10) Frames(1);
    EXPECT_FLOAT_EQ(Now() - failedAt, 3);
    sdk().ev.onBannerAdLoadFailed.Raise({509, "No fill"});
    Frames(4);  // one second later a banner loads: it is displayed, the pending reload dropped
    sdk().ev.onBannerAdLoaded.Raise();
    EXPECT_TRUE(rig.banner->bannerAdsAvailable);
    EXPECT_TRUE(rig.banner->IsShowing);
    EXPECT_EQ(sdk().bannerDisplays, 1);
    // Five seconds, well past the two left of the dropped wait; a reload still pending would have
    // made the load count 3.
    Frames(20);
    EXPECT_EQ(sdk().bannerLoads, 2);

    rig.bridge->ShowBannerAds(false);
    EXPECT_FALSE(rig.banner->IsShowing);
    EXPECT_EQ(sdk().bannerHides, 1);
    rig.bridge->ShowBannerAds(true);
    EXPECT_EQ(sdk().bannerDisplays, 2);
}

TEST_F(Wrapper, ShowingABannerWithNoneLoadedSchedulesALoad) {
    rig.banner->ShowBanner();
    EXPECT_EQ(sdk().bannerDisplays, 0);
    EXPECT_FALSE(rig.banner->IsShowing);
    // Twelve frames are 3 seconds, the same wait as after a failed banner load.
    Frames(12);
    EXPECT_EQ(sdk().bannerLoads, 1);
}

// Builds an impression in which only the network name and the revenue vary, the two values that
// decide how it is reported. The trailing space in the placement must reach attribution unchanged.
ImpressionData Paid(std::string network, std::optional<double> revenue) {
    ImpressionData d;
    d.adUnit = "interstitial";
    d.country = "DE";
    d.placement = "lose ";
    d.adNetwork = std::move(network);
    d.instanceName = "Bidding";
    d.instanceId = "7";
    d.revenue = revenue;
    d.precision = "BID";
    d.allData = "{}";
    return d;
}

TEST_F(Wrapper, PaidImpressionsReachAnalyticsAndAttribution) {
    rig.isManager->Init();
    sdk().ev.onImpressionSuccess.Raise(Paid("unity", 0.004));
    ASSERT_EQ(platform.analytics->events.size(), 1u);
    const auto& e = platform.analytics->events[0];
    EXPECT_EQ(e.name, "ad_Impression_ironsource");
    ASSERT_EQ(e.parameters.size(), 8u);
    EXPECT_EQ(e.parameters[1].name, "ad_source");
    EXPECT_EQ(std::get<std::string>(e.parameters[1].value), "unity");
    // std::get throws if the parameter holds another type, so this also requires the revenue to be
    // sent as a double.
    EXPECT_EQ(std::get<double>(e.parameters[4].value), 0.004);

    ASSERT_EQ(platform.attribution->revenues.size(), 1u);
    const auto& r = platform.attribution->revenues[0];
    EXPECT_EQ(r.network, "unity");
    EXPECT_EQ(r.mediation, hw::platform::MediationNetwork::IronSource);
    EXPECT_DOUBLE_EQ(r.revenue, 0.004);
    EXPECT_EQ(r.currency, "USD");
    // af_quantity is not part of the impression; it is added on the way to attribution. The other
    // values come from Paid.
    EXPECT_EQ(r.params, (hw::platform::AttributionParams{{"country", "DE"},
                                                         {"ad_unit", "interstitial"},
                                                         {"instanceName", "Bidding"},
                                                         {"instanceId", "7"},
                                                         {"placement", "lose "},
                                                         {"precision", "BID"},
                                                         {"af_quantity", "1"}}));

    // No revenue: still sent, as 0.
    sdk().ev.onImpressionSuccess.Raise(Paid("unity", std::nullopt));
    ASSERT_EQ(platform.attribution->revenues.size(), 2u);
    EXPECT_DOUBLE_EQ(platform.attribution->revenues[1].revenue, 0);
    EXPECT_EQ(std::get<double>(platform.analytics->events[1].parameters[4].value), 0.0);

    // No network name: sent to neither side.
    sdk().ev.onImpressionSuccess.Raise(Paid("", 0.01));
    // The network and revenue are valid here, so the unchanged counts below are due to the event
    // and not to the missing-name rule.
    sdk().ev.onImpressionDataReady.Raise(Paid("unity", 0.01));  // logged only
    EXPECT_EQ(platform.analytics->events.size(), 2u);
    EXPECT_EQ(platform.attribution->revenues.size(), 2u);
}

TEST_F(Wrapper, TheRevenueReporterStartsTheAttributionModuleOnItsFirstFrame) {
    // The test steps no frame itself: the fixture has already run the first one. A count of
    // exactly 1 also rules out a second start.
    EXPECT_EQ(platform.attribution->adRevenueStarts, 1);
}

TEST_F(Wrapper, EventsAfterTheAdComponentsAreGoneReachNobody) {
    rig.isManager->Init();
    sdk().MakeRewardedAvailable(true);
    bool paid = false;
    rig.bridge->ShowRewardedAds([&] { paid = true; }, "Hint");
    const size_t logged = Events().size();
    engine.Destroy(*rig.root);
    sdk().WatchRewarded(true);
    sdk().ev.onInterstitialAdLoadFailed.Raise({509, "No fill"});
    sdk().ev.onImpressionSuccess.Raise(Paid("unity", 0.01));
    sdk().ev.onSdkInitializationCompleted.Raise();
    // Ten seconds, longer than the 5 second wait of a first interstitial retry, so a surviving
    // retry would show up in the load count.
    Frames(40);
    EXPECT_FALSE(paid);
    EXPECT_EQ(Events().size(), logged);
    EXPECT_EQ(sdk().interstitialLoads, 0);
    // No subscribers left means the components removed their handlers; a handler left behind would
    // be called for a destroyed component.
    EXPECT_EQ(sdk().ev.onRewardedVideoAdRewarded.subscriberCount(), 0u);
    EXPECT_EQ(sdk().ev.onSdkInitializationCompleted.subscriberCount(), 0u);
}

}  // namespace
}  // namespace ads_test
