// The ad bridge: interstitial pacing on the game clock, rewarded requests that pay only on the
// reward, the "no ads" notice, recording mode, and the start-up that waits for a network.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AdsFixture.h"
#include "engine/device/INetworkReachability.h"
#include "game/ads/PreInterUI.h"

namespace ads_test {
namespace {

using Strings = std::vector<std::string>;

struct Bridge : AdsFixture {
    Bridge() { VOLQ::GameConfig::SetIntersDelay(39); }
    int calls = 0;
    std::function<void()> Count() {
        return [this] { ++calls; };
    }
};

TEST_F(Bridge, InterstitialsArePacedFromTheLastCloseOfAFullScreenAd) {
    // 10 s after launch: too early. The callback runs, nothing shows, the placement is logged.
    RunUntil(10);
    sdk().interstitialReady = true;
    rig.bridge->ShowInterAds(Count(), "early", false);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(sdk().shownInterstitials.empty());
    EXPECT_EQ(Events(), Strings{"early"});
    // Paced away with neither callback nor placement: nothing at all.
    rig.bridge->ShowInterAds(nullptr, "", false);
    EXPECT_EQ(Events(), Strings{"early"});

    // 40 s: due and loaded. Displayed, shown, the callback at once; the placement at close.
    RunUntil(40);
    EXPECT_TRUE(rig.bridge->CheckInterAd());
    rig.bridge->ShowInterAds(Count(), "due", false);
    EXPECT_EQ(calls, 2) << "the callback does not wait for the close";
    EXPECT_EQ(sdk().shownInterstitials, Strings{"due"});
    EXPECT_EQ(Events(), (Strings{"early", "INTER_AD_DISPLAYED"}));
    EXPECT_TRUE(rig.inter->IsShowing);
    RunUntil(45);
    const int loadsBefore = sdk().interstitialLoads;
    sdk().ev.onInterstitialAdClosed.Raise();
    EXPECT_EQ(Events(), (Strings{"early", "INTER_AD_DISPLAYED", "due"}));
    EXPECT_FLOAT_EQ(rig.bridge->lastShowAdTime, 45);
    EXPECT_FALSE(rig.inter->IsShowing);
    EXPECT_EQ(sdk().interstitialLoads, loadsBefore + 1) << "the next one is loaded at once";

    // Within 39 s of that close: paced away again, even with an ad loaded.
    sdk().interstitialReady = true;
    RunUntil(45 + 38.75f);
    EXPECT_FALSE(rig.bridge->CheckInterAd());
    rig.bridge->ShowInterAds(Count(), "again", false);
    EXPECT_EQ(sdk().shownInterstitials, Strings{"due"});
    EXPECT_EQ(Events().back(), "again");

    // Exactly 39 s after the close: the comparison is "at least", so it shows.
    RunUntil(45 + 39);
    EXPECT_TRUE(rig.bridge->CheckInterAd());
    rig.bridge->ShowInterAds(Count(), "on time", true);  // preinter changes nothing
    EXPECT_EQ(sdk().shownInterstitials, (Strings{"due", "on time"}));
    EXPECT_EQ(calls, 4);
}

TEST_F(Bridge, ADueRequestWithNothingLoadedRunsTheCallbackAndLogsNothing) {
    RunUntil(40);
    EXPECT_FALSE(rig.bridge->CheckInterAd());
    rig.bridge->ShowInterAds(Count(), "nothing loaded", false);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(sdk().shownInterstitials.empty());
    EXPECT_TRUE(Events().empty());
}

TEST_F(Bridge, RewardedVideoPaysOnlyWhenWatchedToTheEnd) {
    sdk().MakeRewardedAvailable(true);
    RunUntil(20);
    rig.bridge->ShowRewardedAds(Count(), "Hint");
    EXPECT_EQ(sdk().shownRewarded, Strings{"Hint"});
    EXPECT_EQ(calls, 0) << "nothing is granted before the reward";
    EXPECT_EQ(Events(), Strings{"Hint"});

    // Closed early: no reward, no callback, but the pacing delay restarts.
    RunUntil(30);
    sdk().WatchRewarded(false);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(Events(), (Strings{"Hint", "REWARD_AD_DISPLAYED"}));
    EXPECT_FLOAT_EQ(rig.bridge->lastShowAdTime, 30);
    EXPECT_FALSE(rig.reward->IsShowing);

    // Watched: the callback runs once, on the reward.
    rig.bridge->ShowRewardedAds(Count(), "Hint");
    sdk().WatchRewarded(true);
    EXPECT_EQ(calls, 1);
    sdk().ev.onRewardedVideoAdRewarded.Raise({"Hint", "Reward", 1});
    EXPECT_EQ(calls, 1) << "a second reward event finds nothing pending";
    EXPECT_EQ(Events(), (Strings{"Hint", "REWARD_AD_DISPLAYED", "Hint", "REWARD_AD_DISPLAYED",
                                 "REWARD_AD_COMPLETED", "REWARD_AD_COMPLETED"}));
}

TEST_F(Bridge, OfTwoRewardedRequestsBeforeARewardOnlyTheSecondPays) {
    sdk().MakeRewardedAvailable(true);
    std::vector<std::string> paid;
    rig.bridge->ShowRewardedAds([&] { paid.push_back("first"); }, "A");
    rig.bridge->ShowRewardedAds([&] { paid.push_back("second"); }, "B");
    sdk().WatchRewarded(true);
    EXPECT_EQ(paid, Strings{"second"});
}

TEST_F(Bridge, NoVideoReadyShowsTheNoticeAndDropsTheCallback) {
    rig.bridge->ShowRewardedAds(Count(), "SkipLevel");
    EXPECT_TRUE(NoticeShown());
    EXPECT_TRUE(sdk().shownRewarded.empty());
    sdk().MakeRewardedAvailable(true);
    sdk().WatchRewarded(true);
    EXPECT_EQ(calls, 0) << "a dropped request is not paid by a later video";
}

TEST_F(Bridge, RecordingModeGrantsEverythingAtOnceAndShowsNothing) {
    rig.bridge->makeVideoQc = true;
    RunUntil(60);
    sdk().interstitialReady = true;
    rig.bridge->ShowInterAds(Count(), "inter", false);
    rig.bridge->ShowRewardedAds(Count(), "reward");
    EXPECT_EQ(calls, 2);
    EXPECT_FALSE(NoticeShown()) << "no rewarded video was ready, yet no notice";
    EXPECT_TRUE(sdk().shownInterstitials.empty());
    EXPECT_TRUE(sdk().shownRewarded.empty());
    EXPECT_TRUE(Events().empty()) << "recording mode logs nothing";
}

TEST_F(Bridge, JustShowedAnAdRestartsThePacingDelay) {
    RunUntil(50);
    sdk().interstitialReady = true;
    EXPECT_TRUE(rig.bridge->CheckInterAd());
    rig.bridge->JustShowedAnAd();
    EXPECT_FALSE(rig.bridge->CheckInterAd());
    EXPECT_FLOAT_EQ(rig.bridge->lastShowAdTime, 50);
}

TEST_F(Bridge, StartUpWaitsForANetworkThenStartsAppOpenAdsMediationAndAnalyticsOnce) {
    hw::FixedNetworkReachability network(hw::NetworkReachability::NotReachable);
    Services::network = &network;
    Strings order;
    sdk().journal = &order;
    platform.appOpen->journal = &order;
    rig.bridge->Init();
    Frames(40);
    EXPECT_EQ(platform.appOpen->initializations, 0);
    EXPECT_EQ(sdk().inits, 0);
    EXPECT_FALSE(rig.bridge->initialized());

    network.Set(hw::NetworkReachability::ReachableViaCarrier);
    Frames(1);
    EXPECT_EQ(platform.appOpen->initializations, 1);
    EXPECT_EQ(sdk().inits, 1);
    EXPECT_EQ(order, (Strings{"app-open ads", "mediation"}));
    EXPECT_TRUE(rig.bridge->initialized());

    rig.bridge->Init();  // a second start-up (the loading scene again) changes nothing
    Frames(2);
    EXPECT_EQ(platform.appOpen->initializations, 1);
    EXPECT_EQ(sdk().inits, 1);
}

}  // namespace
}  // namespace ads_test

namespace ads_test {
namespace {

TEST_F(Bridge, ThePreInterstitialNoticeCallsBackAfterItsDurationAndHidesASecondLater) {
    engine.clock().SetTimeScale(0);  // it counts unscaled time
    hw::GameObject& go = engine.CreateGameObject("preInter");
    go.SetActive(false);
    auto* notice = go.AddComponent<VOLQ::PreInterUI>();
    notice->duration = 1.5f;
    notice->Show(Count());
    EXPECT_TRUE(go.activeSelf());
    int frames = 0;
    while (calls == 0 && frames < 40) Frames(1), ++frames;
    EXPECT_EQ(frames * kDt, 1.5f);
    EXPECT_TRUE(go.activeSelf()) << "still shown after the callback";
    while (go.activeSelf() && frames < 80) Frames(1), ++frames;
    EXPECT_EQ(frames * kDt, 2.5f);
    EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace ads_test
