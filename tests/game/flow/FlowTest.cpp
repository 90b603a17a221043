// The flow of play around one level: judging (win, early loss, late line ends), the offers in
// front of a start (bonus level, slot machine), replay, skip, the exhausted list and going home.

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/ui/Text.h"
#include "game/ads/GameConfig.h"
#include "game/gameplay/HumanBridge.h"
#include "game/flow/FlowFixture.h"
#include "game/screens/CoinText.h"
#include "game/screens/LevelText.h"

namespace flow_test {
namespace {

using Flow = FlowFixture;

// Two lines end at different times, so the same judging is seen twice: the first end leaves the
// level undecided, the second completes the last house and wins.
TEST_F(Flow, WinsOnlyWhenEveryLineFinishedAndEveryHouseIsFull) {
    // Every line walks in the same time; green's longer queue keeps it walking after blue's
    // single walker is home.
    gp->levelPrefabs.push_back(Template("two",
                                        {{EColor::blue, 1, {-2, 0}}, {EColor::green, 4, {2, 0}}},
                                        {{EColor::blue, 1, {-2, 3}}, {EColor::green, 4, {2, 3}}}));
    // Keeps index 1 inside the list, so the win that raises currentLevelId from 0 to 1 does not
    // land on the end of the levels.
    gp->levelPrefabs.push_back(Simple("next"));
    gp->PlayCurrent();
    ASSERT_NO_FATAL_FAILURE(DrawAllAndGo());
    StartStation& blue = Crowd(EColor::blue);
    ASSERT_NE(blue.path.Get(), nullptr);
    StepUntil([&] { return !blue.path.Get()->transporting; });
    // One line has ended, so one judgement was asked for. DrawAllAndGo forwards each line's end to
    // the drawing's onWalkEnded, as real strokes do.
    EXPECT_EQ(gp->judgeRequests, 1);
    EXPECT_TRUE(Playing()->isPlaying) << "the green crowd still walks";
    EXPECT_FALSE(Victory().isOpen());

    StepUntil([&] { return !Playing()->isPlaying; });
    EXPECT_TRUE(Victory().isOpen());
    EXPECT_TRUE(Victory().isCurrentLevel);
    EXPECT_GT(Victory().openDelay, 0.9f) << "the try-skin track runs before the victory screen";
    EXPECT_FALSE(Victory().panelShown()) << "the panel waits its delay";
    // These frames have to outlast openDelay, which the check above bounds only from below; a
    // longer delay in the victory screen needs more steps here.
    for (int i = 0; i < 61; ++i) engine.Step(kStep);
    EXPECT_TRUE(Victory().panelShown());
    EXPECT_FALSE(Lose().isOpen());
    EXPECT_FALSE(Shown(gp->gameUI));
    EXPECT_TRUE(Shown(gp->coinText));
    // The record moves from level 0 to 1, and the same win counts once towards the bonus offer,
    // which is made at a count of 3.
    EXPECT_EQ(gm->userData().currentLevelId, 1);
    EXPECT_EQ(gp->levelBonusCheck, 1);
}

TEST_F(Flow, EarlyLossWhileOthersWalkAndLateLineEndsJudgeNothing) {
    // Blue's house wants 2 walkers but its crowd has 1: lost as soon as blue's walk ends,
    // while green's longer queue is still on its way.
    gp->levelPrefabs.push_back(Template("short",
                                        {{EColor::blue, 1, {-2, 0}}, {EColor::green, 4, {2, 0}}},
                                        {{EColor::blue, 2, {-2, 3}}, {EColor::green, 4, {2, 3}}}));
    gp->PlayCurrent();
    ASSERT_NO_FATAL_FAILURE(DrawAllAndGo());
    StartStation& green = Crowd(EColor::green);
    // StepUntil stops at the first judgement that settles the level, while green's line still
    // exists to be inspected.
    StepUntil([&] { return !Playing()->isPlaying; });
    EXPECT_TRUE(Lose().isOpen());
    EXPECT_TRUE(Lose().isCurrentLevel);
    EXPECT_TRUE(green.path.Get()->transporting) << "the other crowd keeps walking";
    EXPECT_FALSE(Shown(gp->gameUI));

    // Closed by hand so that the isOpen checks below can only catch a screen opened again by
    // green's late line end.
    Lose().Close();
    StepUntil([&] { return !green.path.Get()->transporting; });
    EXPECT_EQ(gp->judgeRequests, 1) << "the late line end after the loss is not judged";
    EXPECT_FALSE(Victory().isOpen());
    EXPECT_FALSE(Lose().isOpen());
    // A loss leaves the record where it was, so level 0 is still the one to play.
    EXPECT_EQ(gm->userData().currentLevelId, 0);
}

// The crowds bring 1 + 3 walkers to a house that requires 4. At the first line's end the house is
// not yet full, as in the early loss above, but here another line to it still walks, so the level
// must stay open.
TEST_F(Flow, HouseSharedByTwoLinesIsNotShortWhileTheSecondStillWalks) {
    // Two blue crowds, one house for all four: the single walker's line ends first.
    gp->levelPrefabs.push_back(Template("shared",
                                        {{EColor::blue, 1, {-2, 0}}, {EColor::blue, 3, {2, 0}}},
                                        {{EColor::blue, 4, {0, 3}}}));
    gp->PlayCurrent();
    ASSERT_NO_FATAL_FAILURE(DrawAllAndGo());
    // isPlaying drops on a win and on a loss alike; the two screen checks that follow tell which
    // one it was.
    StepUntil([&] { return !Playing()->isPlaying; });
    EXPECT_TRUE(Victory().isOpen());
    EXPECT_FALSE(Lose().isOpen());
    EXPECT_EQ(Playing()->targetStations[0].Get()->arrivedwalkerCount, 4);
}

TEST_F(Flow, BonusLevelOfferedAfterThreeWins) {
    // One row per way the fourth start can go. An answer of 0 or 1 also means the offer must
    // appear, while -1 means it must not.
    struct Case {
        const char* name;
        int bonusLevels;
        bool ignoreOffer;
        int answer;  // 1 accept, 0 reject, -1 no offer expected
        const char* played;
        int counterAfter;
    };
    const Case cases[] = {
        {"accept", 1, false, 1, "B0", 0},
        {"reject", 1, false, 0, "L3", 0},
        {"used up", 0, false, -1, "L3", 3},
        {"offer skipped once", 1, true, -1, "L3", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs its own win count and records. FlowWorld's destructor resets Services
        // and the data folder, which the test's own fixture also uses, so only f is touched in the
        // loop.
        FlowWorld f;
        // The three wins use up L0 to L2, which makes L3 the normal level that a refused or
        // missing offer leads to; L4 is spare.
        f.NormalLevels(5);
        for (int i = 0; i < c.bonusLevels; ++i)
            f.gp->levelBonusPrefabs.push_back(f.Simple("B" + std::to_string(i)));
        // Each win starts its level through PlayCurrent with the count at 0, 1 and 2, so no offer
        // interrupts them. The start after the third win is the first to find 3.
        for (int i = 0; i < 3; ++i) ASSERT_NO_FATAL_FAILURE(f.WinCurrent());
        ASSERT_EQ(f.gp->levelBonusCheck, 3);
        // Set for all rows, with false as the plain case. It holds for a single start: the check
        // below expects the flag to be cleared again.
        f.gp->IgnoreOffer(c.ignoreOffer);
        f.gp->PlayCurrent();
        LevelBonusUI& offer = f.Bonus();
        EXPECT_EQ(offer.gameObject().activeSelf(), c.answer >= 0);
        if (c.answer == 1) f.AcceptBonus();
        if (c.answer == 0) offer._reject();
        EXPECT_EQ(f.PlayingName(), c.played);
        EXPECT_EQ(f.gm->userData().isPlayingBonusLevel, c.answer == 1);
        // Accepting and rejecting both spend the count. When no offer was made it stays at 3, so
        // the wins are not lost.
        EXPECT_EQ(f.gp->levelBonusCheck, c.counterAfter);
        EXPECT_FALSE(f.gp->ignoreOffer);
        EXPECT_FALSE(offer.waiting());
    }
}

TEST_F(Flow, BonusWinAdvancesTheBonusSequenceOnly) {
    NormalLevels(5);
    gp->levelBonusPrefabs.push_back(Simple("B0"));
    // Set directly instead of winning three levels, so currentLevelId is still 0 and any change to
    // it would come from the bonus win.
    gp->levelBonusCheck = 3;
    gp->PlayCurrent();
    AcceptBonus();
    ASSERT_NO_FATAL_FAILURE(DrawAllAndGo());
    StepUntil([&] { return !Playing()->isPlaying; });
    EXPECT_TRUE(Victory().isOpen());
    EXPECT_EQ(gm->userData().currentLevelBonusId, 1);
    // The two sequences have separate indexes: the bonus win moves its own from 0 to 1 and leaves
    // the normal one alone. It does not count towards the next offer either.
    EXPECT_EQ(gm->userData().currentLevelId, 0);
    EXPECT_EQ(gp->levelBonusCheck, 0);
}

TEST_F(Flow, SlotMachineConsideredEveryFifthStart) {
    for (const int coins : {100, 10}) {
        SCOPED_TRACE(coins);
        FlowWorld f;
        // The data is copied before the price is changed, so the 50 applies to this controller
        // only and the object the fixture handed out keeps its values.
        auto d = std::make_shared<GameData>(*f.data);
        d->slotMachineSpend = 50;
        f.gp->data = d;
        f.NormalLevels(1);
        f.gm->userData().currentCoin = coins;
        f.Slot().originIds = {7};  // something to win, so an opening stays open
        const hw::Handle<hw::GameObject> machine = f.Slot().gameObject().handle();
        // Starts are counted, not wins, so the single level can be started over and over: four
        // starts leave the machine closed and the fifth considers it.
        for (int i = 0; i < 4; ++i) f.gp->PlayCurrent();
        EXPECT_FALSE(f.Shown(machine));
        f.gp->PlayCurrent();
        // With 100 coins the price of 50 is covered and the machine opens; with 10 it stays
        // hidden. The start counter returns to 0 in both cases, so a poor player waits another
        // five starts.
        EXPECT_EQ(f.Shown(machine), coins >= 50);
        EXPECT_EQ(f.gp->checkOpenSlotMachine, 0);
    }
}

TEST_F(Flow, ReplayGoesThroughAnInterstitialFromTheConfiguredLevel) {
    VOLQ::GameConfig::SetLevelShowInterAd(3);
    VOLQ::GameConfig::SetIntersDelay(0);  // every request is due
    NormalLevels(6);
    for (const int id : {2, 5}) {
        SCOPED_TRACE(id);
        // An ad is ready in both rounds, so the empty list for level 2 comes from the threshold of
        // 3 and not from a missing ad.
        sdk().interstitialReady = true;
        sdk().shownInterstitials.clear();
        // Replay restarts the level named by playingLevelId, so setting it here saves playing up
        // to that level.
        gp->playingLevelId = id;
        gp->Replay(false);
        EXPECT_EQ(PlayingName(), "L" + std::to_string(id)) << "the replay does not wait for the ad";
        const std::string placement = "Replay_" + std::to_string(id);
        EXPECT_EQ(sdk().shownInterstitials,
                  id >= 3 ? std::vector<std::string>{placement} : std::vector<std::string>{});
        if (id >= 3) {
            EXPECT_EQ(EventNames().back(), "INTER_AD_DISPLAYED");
            sdk().ev.onInterstitialAdClosed.Raise();  // the placement is logged at the close
        }
        ASSERT_FALSE(Events().empty());
        // Level 2 shows no ad but its placement, Replay_2, is logged all the same. For level 5 the
        // log entry comes only after the close event raised above.
        EXPECT_EQ(Events().back(), placement);
    }
    sdk().interstitialReady = true;
    sdk().shownInterstitials.clear();
    // The last round left level 5 playing, which is over the threshold, and an ad is ready; the
    // argument alone keeps it from being shown.
    gp->Replay(true);
    EXPECT_TRUE(sdk().shownInterstitials.empty()) << "an ignored interstitial is not asked for";
}

TEST_F(Flow, SkipCostsAWatchedVideoOnlyOnTheCurrentNormalLevel) {
    NormalLevels(3);
    gp->levelBonusPrefabs.push_back(Simple("B0"));
    gp->levelBonusCheck = 3;
    gp->PlayCurrent();
    AcceptBonus();
    ASSERT_EQ(PlayingName(), "B0");
    // Drops the video watched to enter the bonus level, so an empty list below means that the skip
    // itself asked for none.
    sdk().shownRewarded.clear();
    gp->SkipCurrenLevel();
    EXPECT_TRUE(sdk().shownRewarded.empty());
    EXPECT_EQ(PlayingName(), "L0") << "back to the normal sequence";
    EXPECT_EQ(gm->userData().currentLevelBonusId, 0) << "a skipped bonus level stays unfinished";

    // The same call as before now meets the current normal level, so it asks for a video and
    // leaves the record alone until the reward arrives.
    gp->SkipCurrenLevel();
    EXPECT_EQ(sdk().shownRewarded, std::vector<std::string>{"SkipLevel"});
    EXPECT_EQ(gm->userData().currentLevelId, 0) << "nothing is skipped before the reward";
    sdk().WatchRewarded(false);
    EXPECT_EQ(PlayingName(), "L0") << "a video closed early skips nothing";
    // The unfinished video left nothing behind that blocks a second try; watched to the end, it
    // moves the record from 0 to 1 and starts L1.
    gp->SkipCurrenLevel();
    sdk().WatchRewarded(true);
    EXPECT_EQ(gm->userData().currentLevelId, 1);
    EXPECT_EQ(PlayingName(), "L1");

    sdk().MakeRewardedAvailable(false);
    gp->SkipCurrenLevel();
    EXPECT_TRUE(NoticeShown()) << "no video ready: the player is told";
    EXPECT_EQ(PlayingName(), "L1");
}

TEST_F(Flow, AcceptingTheBonusOfferWithNoVideoReadyKeepsItOpen) {
    NormalLevels(3);
    gp->levelBonusPrefabs.push_back(Simple("B0"));
    gp->levelBonusCheck = 3;
    gp->PlayCurrent();
    ASSERT_TRUE(Bonus().waiting());
    // Nothing has made a rewarded video available yet, so accepting can only raise the notice. No
    // level starts, because the offer still waits for its answer.
    Bonus()._accept();
    EXPECT_TRUE(NoticeShown());
    EXPECT_TRUE(Bonus().waiting());
    EXPECT_TRUE(Bonus().gameObject().activeSelf());
    EXPECT_EQ(Playing(), nullptr);
    // The offer that stayed open can be accepted again once a video is there, and only the watched
    // video starts B0.
    sdk().MakeRewardedAvailable(true);
    Bonus()._accept();
    EXPECT_EQ(sdk().shownRewarded, std::vector<std::string>{"PlayLevelBonus_0"});
    sdk().WatchRewarded(true);
    EXPECT_EQ(PlayingName(), "B0");
    EXPECT_FALSE(Bonus().gameObject().activeSelf());
}

TEST_F(Flow, ExhaustedListShowsItsScreenAndRestartsFromTheBeginning) {
    NormalLevels(2);
    // The two levels have indexes 0 and 1, so 2 is one past the end: the state of a player who has
    // won them all.
    gm->userData().currentLevelId = 2;
    gp->PlayCurrent();
    EXPECT_EQ(Playing(), nullptr);
    EXPECT_TRUE(Shown(gp->prepareUpdateUI));
    EXPECT_FALSE(Shown(gp->gameUI));
    // Skip, hint and home have no level to act on here: nothing breaks, home still works.
    gp->Hint(false);
    gp->GoHome();
    EXPECT_TRUE(Shown(gp->homeUI));
    // Works from the home screen too: it puts the record back to 0 and starts L0 at once.
    gp->ReplayFromBegin();
    EXPECT_FALSE(Shown(gp->prepareUpdateUI));
    EXPECT_EQ(gm->userData().currentLevelId, 0);
    EXPECT_EQ(PlayingName(), "L0");
    EXPECT_TRUE(Shown(gp->gameUI));
}

TEST_F(Flow, GoingHomeTearsTheLevelDown) {
    NormalLevels(1);
    gp->levelBonusPrefabs.push_back(Simple("B0"));
    gp->levelBonusCheck = 3;
    gp->PlayCurrent();
    AcceptBonus();
    // The walk is under way when GoHome is called, so the teardown has to deal with drawn lines
    // and walkers in use.
    ASSERT_NO_FATAL_FAILURE(DrawAllAndGo());
    engine.Step(kStep);
    gp->GoHome();
    engine.Step(kStep);
    EXPECT_EQ(Playing(), nullptr);
    EXPECT_FALSE(gm->userData().isPlayingBonusLevel);
    EXPECT_TRUE(Shown(gp->homeUI));
    EXPECT_FALSE(Shown(gp->gameUI));
    EXPECT_FALSE(Shown(gp->coinText));
    EXPECT_TRUE(dl->paths.empty());
    // Walkers stay in the pool and are only deactivated; one left active would remain visible
    // behind the home screen.
    for (const auto& w : gp->walkersPool) EXPECT_FALSE(w.Get()->gameObject().activeSelf());
    const std::vector<std::string> events = EventNames();
    EXPECT_NE(std::find(events.begin(), events.end(), "OpenHomeUI"), events.end())
        << "the way home asks for an interstitial (paced away this early in the run)";
    const int judged = gp->judgeRequests;
    // The condition is never true, so this steps on to its limit of 300, time enough for a line
    // end that survived the teardown to ask for a judgement.
    StepUntil([] { return false; }, 300);
    EXPECT_EQ(gp->judgeRequests, judged);
}

TEST_F(Flow, PetModeWinAdvancesThePetRecordOnly) {
    // Pet mode takes its levels from a list of its own, so P0 and L0 tell which list a start used.
    gp->levelPetModPrefabs.push_back(Simple("P0"));
    NormalLevels(1);
    gp->SetMod(EMod::pet_mod);
    EXPECT_FALSE(gp->trySkinSetController.Get()->gameObject().activeSelf())
        << "the try-skin track belongs to normal mode";
    gp->PlayCurrent();
    EXPECT_EQ(PlayingName(), "P0");
    ASSERT_NO_FATAL_FAILURE(DrawAllAndGo());
    StepUntil([&] { return !Playing()->isPlaying; });
    EXPECT_TRUE(Victory().isOpen());
    EXPECT_EQ(gm->petmodData().currentLevelId, 1);
    EXPECT_EQ(gm->userData().currentLevelId, 0);
    // A pet win does not count towards the bonus offer, which belongs to the normal sequence.
    EXPECT_EQ(gp->levelBonusCheck, 0);
    gp->SetMod(EMod::normal_mod);
    EXPECT_TRUE(gp->trySkinSetController.Get()->gameObject().activeSelf());
}

TEST_F(Flow, HintFromTheButtonCostsAWatchedVideo) {
    NormalLevels(1);
    gp->PlayCurrent();
    ASSERT_TRUE(Shown(gp->hintBtn));
    sdk().MakeRewardedAvailable(true);
    gp->Hint(true);
    EXPECT_EQ(sdk().shownRewarded, std::vector<std::string>{"Hint"});
    EXPECT_TRUE(Shown(gp->hintBtn)) << "nothing before the reward";
    sdk().WatchRewarded(false);
    EXPECT_TRUE(Shown(gp->hintBtn)) << "a video closed early buys no hint";
    gp->Hint(true);
    sdk().WatchRewarded(true);
    EXPECT_FALSE(Shown(gp->hintBtn));

    gp->PlayCurrent();
    ASSERT_TRUE(Shown(gp->hintBtn)) << "shown again at every level start";
    gp->Hint(false);
    // The two entries are the two button hints above, one closed early and one watched.
    // Hint(false) hides the button without adding a third.
    EXPECT_EQ(sdk().shownRewarded.size(), 2u) << "tutorial hints cost no ad";
    EXPECT_FALSE(Shown(gp->hintBtn));
}

TEST_F(Flow, ARewardThatArrivesAfterTheControllerIsGoneGrantsNothing) {
    NormalLevels(1);
    gp->PlayCurrent();
    sdk().MakeRewardedAvailable(true);
    // Leaves a reward callback waiting in the ad stack, which outlives the controller that asked
    // for it.
    gp->Hint(true);
    engine.Destroy(gp->gameObject());  // the game scene went away while the video played
    engine.Step(kStep);                // and its memory with it
    sdk().WatchRewarded(true);         // must not reach the destroyed controller
    // The completion is still logged, which shows that the reward did arrive and only its effect
    // on the controller was dropped.
    EXPECT_EQ(EventNames().back(), "REWARD_AD_COMPLETED");
}

TEST_F(Flow, LevelCaptionFollowsTheLevelPlayedAndGoesBlankForABonusLevel) {
    NormalLevels(5);
    gp->levelBonusPrefabs.push_back(Simple("B0"));
    hw::GameObject& go = engine.CreateGameObject("caption");
    // Both captions are wired while inactive, so the first activation already finds its levelText
    // and writes to it.
    go.SetActive(false);
    auto* text = go.AddComponent<hw::Text>();
    auto* caption = go.AddComponent<LevelText>();
    caption->levelText = text->handle();
    hw::GameObject& nextGo = engine.CreateGameObject("next level");
    nextGo.SetActive(false);
    auto* nextText = nextGo.AddComponent<hw::Text>();
    auto* next = nextGo.AddComponent<LevelText>();
    next->showCurrentLevel = true;
    next->levelText = nextText->handle();

    go.SetActive(true);
    EXPECT_EQ(text->text, "Level 1");
    ASSERT_NO_FATAL_FAILURE(WinCurrent());
    // Played and next level now differ: the one played has index 0 and reads "Level 1", while the
    // win moved the record to 1, which the other caption reads as "Level 2".
    gp->play(0);  // an older level replayed
    EXPECT_EQ(text->text, "Level 1");
    nextGo.SetActive(true);
    EXPECT_EQ(nextText->text, "Level 2") << "the player's next level";
    gp->levelBonusCheck = 3;
    gp->PlayCurrent();
    AcceptBonus();
    EXPECT_EQ(text->text, "") << "bonus levels carry no number";

    go.SetActive(false);  // hidden: no longer follows
    Bonus()._reject();
    // Cleared by hand so that play(3) starts a level of the normal list and not a bonus level.
    gm->userData().SetIsBonusLevel(false);
    gp->play(3);
    // The hidden caption keeps the blank of the bonus level. Showing it again refreshes it from
    // the level being played, index 3, as "Level 4".
    EXPECT_EQ(text->text, "");
    go.SetActive(true);
    EXPECT_EQ(text->text, "Level 4");
}

TEST_F(Flow, CoinCounterFollowsTheBalanceWhileShown) {
    hw::GameObject& go = engine.CreateGameObject("coins counter");
    go.SetActive(false);
    auto* text = go.AddComponent<hw::Text>();
    go.AddComponent<CoinText>()->text = text->handle();
    UserData& u = gm->userData();
    // AddCoin takes a difference, so this brings the balance to exactly 1000 whatever a fresh
    // record starts with.
    u.AddCoin(1000 - u.currentCoin, false);
    go.SetActive(true);
    EXPECT_EQ(text->text, "1000") << "no thousands separator";
    u.AddCoin(25, false);
    EXPECT_EQ(text->text, "1025");
    go.SetActive(false);
    u.AddCoin(5, false);
    EXPECT_EQ(text->text, "1025") << "a hidden counter does not follow";
    go.SetActive(true);
    // Showing the counter reads the balance anew, so the 5 coins added while it was hidden appear
    // now.
    EXPECT_EQ(text->text, "1030");
}

TEST_F(Flow, BridgePoolReusesAnIdleBridgeOfTheColourAndTeardownIdlesThemAll) {
    // One inactive template for each of two colours; pink gets none, for the failing lookup
    // further down.
    for (EColor c : {EColor::blue, EColor::green}) {
        hw::GameObject& t = engine.CreateTemplate("bridge");
        t.SetActive(false);
        HumanBridge* b = t.AddComponent<HumanBridge>();
        b->_color = c;
        gp->humanBridgePrefabs.push_back(b->handle());
    }
    HumanBridge* first = gp->GetHumanBridge(EColor::blue);
    ASSERT_NE(first, nullptr);
    EXPECT_FALSE(first->gameObject().activeSelf()) << "shown by its SetData, not by the pool";
    first->gameObject().SetActive(true);
    HumanBridge* second = gp->GetHumanBridge(EColor::blue);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first) << "a bridge in use is not handed out again";
    second->gameObject().SetActive(true);
    // Being inactive is what marks a pooled bridge as idle, so hiding the first one is enough for
    // the next request to get it back.
    first->gameObject().SetActive(false);
    EXPECT_EQ(gp->GetHumanBridge(EColor::blue), first);
    HumanBridge* green = gp->GetHumanBridge(EColor::green);
    ASSERT_NE(green, nullptr);
    EXPECT_EQ(green->color(), EColor::green);
    EXPECT_EQ(gp->GetHumanBridge(EColor::pink), nullptr) << "no template for that colour";
    // Two blue bridges and one green were made. The reused blue one and the failed pink request
    // added nothing.
    EXPECT_EQ(gp->bridgePool.size(), 3u);

    // The second blue bridge is the only one still active here, so it alone can show that the
    // teardown idles bridges in use.
    gp->ClearTrash();
    EXPECT_FALSE(second->gameObject().activeSelf());
}

}  // namespace

}  // namespace flow_test
