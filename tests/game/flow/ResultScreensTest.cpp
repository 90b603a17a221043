// The result screens, the coin flight and the action buttons on the engine's fixed clock:
// the waits of the victory and lose screens, the placements they hand the ad bridge, coins
// landing one by one with one save, and the buttons' order of calls behind the fade.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FlowFixture.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ads/GameConfig.h"
#include "game/audio/SoundManager.h"
#include "game/data/records/UserData.h"
#include "game/gameplay/Level.h"
#include "game/screens/CoinManager.h"
#include "game/screens/CoinText.h"
#include "game/screens/FlyCoin.h"
#include "game/screens/NextLevelBtn.h"
#include "game/screens/PlayButton.h"
#include "game/screens/ReplayBtn.h"
#include "game/screens/SkinProcessUI.h"
#include "game/screens/WatchAdForFun.h"
#include "game/toolkit/ChangeSceneEffect.h"

namespace flow_test {
namespace {

// Frames of `seconds` at the fixed step, rounded to the nearest frame.
int Frames(float seconds) {
    // The cast cuts toward zero, so the added half makes it rounding. At a step of 1/60 s, 0.8 s
    // gives 48 frames even if the division lands just under 48. It holds for durations of zero or
    // more.
    return static_cast<int>(seconds / kStep + 0.5f);
}

// Three seconds of silence: long enough to be seen playing for the whole check.
std::shared_ptr<hw::AudioClip> Quiet(const std::string& name) {
    return hw::AudioClip::FromSamples(name, 8000, 1, std::vector<float>(8000 * 3, 0.0f));
}

// Adds to the flow fixture what the result screens need: running tweens, a sound manager, the
// screens' buttons and badge, and a coin flight with a target. Tests open a screen, step the
// engine by hand, and read back the balances and saves that the two callbacks record.
struct ResultScreens : FlowFixture {
    ResultScreens() {
        // The engine is given the address of a member of this fixture, so the destructor has to
        // take it out again.
        engine.AddSystem(hw::FramePhase::Animation, &tweens);
        Services::tweens = &tweens;
        // The threshold belongs to no fixture object, so each construction sets it again. Tests
        // that want another value set theirs after the world is built.
        VOLQ::GameConfig::SetLevelShowInterAd(2);

        // Distinct clips, so a test can tell which sound a source plays.
        auto d = std::make_shared<GameData>(*data);
        d->win = Quiet("win");
        d->lose = Quiet("lose");
        d->addCoins = {Quiet("coin")};
        // The controller gets a copy of the game data, so the clips replaced above leave the
        // fixture's own data as it was.
        gp->data = d;
        hw::GameObject& smGo = engine.CreateGameObject("SoundManager");
        // Kept inactive until originAS is set below, so that nothing the sound manager runs on
        // becoming active meets an unset source.
        smGo.SetActive(false);
        hw::GameObject& src = engine.CreateGameObject("source", &smGo.transform());
        SoundManager* sm = smGo.AddComponent<SoundManager>();
        sm->originAS = src.AddComponent<hw::AudioSource>()->handle();
        smGo.SetActive(true);

        // The victory screen's authored parts.
        VictoryUI& v = Victory();
        hw::GameObject& panel = *v.panel.Get();
        // The badge is the parent of the reward text. The tests have no handle to it and reach it
        // through the text's transform.
        hw::GameObject& badge = engine.CreateGameObject("badge", &panel.transform());
        badge.transform().SetPosition({2, 5, 0});
        v.bonusCoinText = engine.CreateGameObject("badgeText", &badge.transform())
                              .AddComponent<hw::Text>()
                              ->handle();
        // Option buttons appear only some time after the panel, while the side buttons below
        // already show right after opening in normal mode. The timing test relies on the two lists
        // being separate.
        for (const char* name : {"next", "replay"})
            v.optionBtns.push_back(engine.CreateGameObject(name, &panel.transform()).handle());
        v.sideBtns.push_back(engine.CreateGameObject("shop", &panel.transform()).handle());
        v.skinProcessUI = engine.CreateGameObject("skinBar", &panel.transform())
                              .AddComponent<SkinProcessUI>()
                              ->handle();

        // The lose screen's.
        LoseUI& l = Lose();
        hw::GameObject& losePanel = *l.Panel();
        l.skipBtn = engine.CreateGameObject("skip", &losePanel.transform())
                        .AddComponent<hw::Button>()
                        ->handle();
        l.nextBtn = engine.CreateGameObject("loseNext", &losePanel.transform())
                        .AddComponent<hw::Button>()
                        ->handle();
        hw::Image* block = l.gameObject().AddComponent<hw::Image>();
        // Starts disabled, so that finding it enabled after Open proves the lose screen switched
        // it on.
        block->SetEnabled(false);
        l.blockRayImage = block->handle();

        // The coin flight into the counter's icon.
        hw::GameObject& coinTmpl = engine.CreateTemplate("coin");
        coinTmpl.SetActive(false);
        coinTmpl.AddComponent<FlyCoin>();
        hw::GameObject& cmGo = engine.CreateGameObject("CoinManager");
        coins = cmGo.AddComponent<CoinManager>();
        coins->coinPrefab = coinTmpl.GetComponent<FlyCoin>()->handle();
        hw::GameObject& icon = engine.CreateGameObject("coinIcon");
        icon.transform().SetPosition({-4, 9, 0});
        coins->coinUITrfm = icon.handle();

        // Every default skin set bought: the skin bar has no mission, stays hidden and holds
        // nothing up, so these timings are the victory screen's own (the bar has its tests).
        gm->userData().endGameSkinSetData = std::make_shared<std::vector<int32_t>>(
            std::vector<int32_t>{-1, 0});
        // Both recorders are attached before the first step and store the balance as it stands at
        // the moment of the call. Comparing the two lists tells changes of the balance apart from
        // writes of it.
        gm->userData().AttachSaver([this](const UserData& u) { saves.push_back(u.currentCoin); });
        gm->onCoinChanged.Add([this] { balances.push_back(gm->userData().currentCoin); });
        // One frame runs here, so every test starts from objects that have already been through
        // their first step.
        engine.Step(kStep);
    }
    ~ResultScreens() override {
        // This body runs before the members are destroyed, and tweens is destroyed before the
        // base's engine. Without the removal the engine would keep a pointer to a dead system.
        engine.RemoveSystem(&tweens);
    }

    void Steps(int n) {
        for (int i = 0; i < n; ++i) engine.Step(kStep);
    }
    // Steps until `done`, returning the frames it took (-1 when it never happened).
    template <class F>
    int FramesUntil(F done, int max = 600) {
        // The condition is checked after each step, so one that already holds still costs a frame
        // and returns 1. Timing checks that expect 0 frames allow for this with a tolerance of 1.
        for (int i = 1; i <= max; ++i) {
            engine.Step(kStep);
            if (done()) return i;
        }
        return -1;
    }
    // An empty list counts as all shown, so a caller that needs real buttons must also check that
    // the list is not empty.
    bool AllShown(const std::vector<hw::Handle<hw::GameObject>>& objs) const {
        for (const auto& h : objs)
            if (!Shown(h)) return false;
        return true;
    }
    // A pooled sound source was given the named clip (each world's clips are its own, so this
    // is "the sound was asked for").
    bool SoundOn(const std::string& clip) {
        // Looks at the clip each source now holds, whether or not it is playing. A delayed sound
        // therefore counts as soon as it is requested.
        std::vector<hw::AudioSource*> sources;
        engine.FindObjectsOfType(sources);
        for (hw::AudioSource* s : sources)
            if (s->clip() && s->clip()->name() == clip) return true;
        return false;
    }
    // The coin count and the delay are put in place before Open, which starts the sequence that
    // depends on them.
    void OpenVictory(int collected, bool delay = false) {
        gp->collectedCoin = collected;
        Victory().SetDelay(delay);
        Victory().Open(true);
    }

    // The base class is built first, so the engine and its clock exist when this initializer runs.
    hw::TweenSystem tweens{engine.clock()};
    CoinManager* coins = nullptr;
    std::vector<int> saves;     // the balance at each save
    std::vector<int> balances;  // the balance at each change
};

// A world that a test can build as a local variable, one for each row of its table, so no row sees
// the coins, ads or sounds of the one before. The test base class leaves TestBody pure virtual,
// and the empty override makes the type constructible.
struct ResultScreensWorld : ResultScreens {
    void TestBody() override {}
};

TEST(ResultScreenCases, CoinFlightsLandOneByOneAndSaveOnceAtTheLast) {
    struct Case {
        int amount, value;
        std::vector<int> balances;
        int firstWaits, lastWaits;  // 0.07 s waits before the first and the last coin fly
    };
    // The first coin flies after two waits, each next one a wait later; the last flies
    // together with the one before it. A lone coin flies after one wait.
    const std::vector<Case> cases = {
        {1, 5, {5}, 1, 1},
        {4, 3, {3, 6, 9, 12}, 2, 4},
    };
    // On the fixed clock a 0.07 s wait lasts 5 frames; a flight takes its 0.8 s from the frame
    // after it started.
    const int wait = 5, flight = Frames(FlyCoin::kFlightSeconds) + 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.amount);
        ResultScreensWorld w;
        // The balance need not start at zero, so the recorded values are reduced by this amount
        // before they are compared with the table.
        const int start = w.gm->userData().currentCoin;
        w.coins->AddCoin(c.amount, c.value, {2, 5});
        const int first = w.FramesUntil([&] { return !w.balances.empty(); });
        // With a 1/60 s step a flight counts 48 + 1 = 49 frames. The lone coin then lands at 5 +
        // 49 = 54, and the first of four at 2 * 5 + 49 = 59.
        EXPECT_EQ(first, c.firstWaits * wait + flight);
        EXPECT_TRUE(w.SoundOn("coin")) << "a sound at each landing";
        if (c.amount > 1) {
            EXPECT_TRUE(w.saves.empty()) << "only the last landing saves";
            const int rest = w.FramesUntil([&] { return !w.saves.empty(); });
            // The second count begins at the first landing, so the two are added. For four coins
            // the last lands at 4 * 5 + 49 = 69, ten frames after the first.
            EXPECT_EQ(first + rest, c.lastWaits * wait + flight);
        }
        // Runs on past the last landing, so that an extra save or a late change of the balance
        // would show up in the lists.
        w.Steps(60);
        for (int& b : w.balances) b -= start;
        for (int& b : w.saves) b -= start;
        EXPECT_EQ(w.balances, c.balances) << "each landing is one change of the balance";
        EXPECT_EQ(w.saves, std::vector<int>{c.amount * c.value}) << "one save, of the whole flight";
        EXPECT_EQ(w.gm->userData().currentCoin, start + c.amount * c.value);
        // A flight lasts far longer than the gaps between launches, so no coin is back for reuse
        // and the pool ends with one object for each coin.
        EXPECT_EQ(w.coins->poolSize(), static_cast<size_t>(c.amount));
    }
}

TEST_F(ResultScreens, VictoryShowsTheRewardAndFliesItIntoTheBalance) {
    const int start = gm->userData().currentCoin;
    OpenVictory(4);
    Steps(1);
    EXPECT_TRUE(Victory().panelShown());
    hw::Text& reward = *Victory().bonusCoinText.Get();
    // Each collected coin is worth 3, so 4 coins read as 12.
    EXPECT_EQ(reward.text, "+12");
    EXPECT_TRUE(reward.transform().parent()->gameObject().activeSelf()) << "the coin badge shows";
    // No coin leaves the badge for 1.6 s.
    Steps(Frames(VictoryUI::kCollectDelay) - 2);
    // One step before and 94 here, at 1/60 s, make 95 frames, one short of the 96 in 1.6 s. The
    // three steps that follow carry it past the launch.
    EXPECT_EQ(coins->poolSize(), 0u);
    Steps(3);
    EXPECT_GT(coins->poolSize(), 0u);
    EXPECT_FALSE(reward.transform().parent()->gameObject().activeSelf()) << "badge hidden";
    // Four coins need 69 frames from launch to last landing at 1/60 s, and 1.2 s gives 72.
    Steps(Frames(1.2f));
    EXPECT_EQ(balances, (std::vector<int>{start + 3, start + 6, start + 9, start + 12}));
    EXPECT_EQ(saves.size(), 1u);
}

TEST_F(ResultScreens, VictoryCoinsArePaidEvenWhenTheNextLevelStartsFirst) {
    NormalLevels(2);
    const int start = gm->userData().currentCoin;
    OpenVictory(2);
    Steps(2);
    // Next level before the coins fly: the controller's count is reset at the level's start.
    gp->play(1);
    Victory().Close();
    // The count is already zero while the coins have yet to fly, so the payout of 2 * 3 = 6 has to
    // come from what the screen took at its opening.
    EXPECT_EQ(gp->collectedCoin, 0);
    Steps(Frames(VictoryUI::kCollectDelay + 1.2f));
    EXPECT_EQ(gm->userData().currentCoin, start + 6);
    EXPECT_EQ(saves.size(), 1u);
}

TEST_F(ResultScreens, VictoryWithoutCoinsShowsNoBadgeAndFliesNothing) {
    OpenVictory(0);
    // Three seconds is well past the 1.6 s collect delay, so a flight would have begun by now if
    // there were one.
    Steps(Frames(3));
    EXPECT_FALSE(Victory().bonusCoinText.Get()->transform().parent()->gameObject().activeSelf());
    EXPECT_EQ(coins->poolSize(), 0u);
    EXPECT_TRUE(balances.empty());
}

TEST(ResultScreenCases, VictoryPlacementOrEventByThreshold) {
    struct Case {
        bool bonus;
        int level, threshold;
        std::vector<std::string> inters;
        std::string event;
    };
    // The threshold is inclusive: level 3 against 3 shows an ad, while level 0 against 2 only logs
    // its event. The bonus row checks that the placement name changes with the bonus flag.
    const std::vector<Case> cases = {
        {true, 2, 1, {"Victory_BonusLevel_2"}, "Victory_BonusLevel_2"},
        {false, 0, 2, {}, "Victory_0"},
        {false, 3, 3, {"Victory_3"}, "Victory_3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event);
        ResultScreensWorld w;
        VOLQ::GameConfig::SetLevelShowInterAd(c.threshold);
        w.gm->userData().isPlayingBonusLevel = c.bonus;
        w.gp->playingLevelId = c.level;
        VOLQ::GameConfig::SetIntersDelay(0);
        // An ad is ready in every row, so an empty list of shown ads can only come from the
        // threshold.
        w.sdk().interstitialReady = true;
        w.OpenVictory(0);
        EXPECT_EQ(w.sdk().shownInterstitials, c.inters);
        // A shown interstitial's placement is logged when it closes.
        if (!c.inters.empty()) w.sdk().ev.onInterstitialAdClosed.Raise();
        const std::vector<std::string> events = w.Events();
        // Searched for anywhere in the log, since other events may be recorded around it.
        EXPECT_NE(std::find(events.begin(), events.end(), c.event), events.end());
        w.Steps(2);
        EXPECT_TRUE(w.Victory().panelShown()) << "the opening runs in every case";
    }
}

TEST(ResultScreenCases, VictoryButtonsAndSoundTiming) {
    struct Case {
        const char* name;
        EMod mode;
        bool delay, interReady;
    };
    // An interstitial decides who plays the win sound: with one shown, the screen asks for it
    // along with its effect, otherwise the screen adds none. Pet mode also covers the delayed
    // opening and the hidden side buttons.
    const std::vector<Case> cases = {
        {"normal, interstitial shown", EMod::normal_mod, false, true},
        {"normal, none due", EMod::normal_mod, false, false},
        {"pet mode", EMod::pet_mod, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResultScreensWorld w;
        VOLQ::GameConfig::SetLevelShowInterAd(0);
        VOLQ::GameConfig::SetIntersDelay(0);
        w.sdk().interstitialReady = c.interReady;
        w.gp->currentMod = c.mode;
        w.OpenVictory(0, c.delay);
        const bool normal = c.mode == EMod::normal_mod;
        EXPECT_EQ(w.AllShown(w.Victory().sideBtns), normal);
        EXPECT_FALSE(w.Victory().skinProcessUI.Get()->gameObject().activeSelf())
            << "without a mission the bar hides itself (in pet mode the screen hides it)";
        const int panel = w.FramesUntil([&] { return w.Victory().panelShown(); });
        // Without a delay the expected count is 0, but FramesUntil cannot return less than 1,
        // hence the tolerance.
        EXPECT_NEAR(panel, Frames(c.delay ? 1.0f : 0.0f), 1);
        EXPECT_FALSE(w.AllShown(w.Victory().optionBtns) && !w.Victory().optionBtns.empty());
        EXPECT_FALSE(w.SoundOn("win"));
        // The search is capped at 0.2 s. When no sound comes it returns -1 after using up all
        // those frames, which the sum below has to count.
        const int effect = w.FramesUntil([&] { return w.SoundOn("win"); }, Frames(0.2f));
        if (c.interReady)
            EXPECT_NEAR(effect, Frames(VictoryUI::kEffectDelay), 1) << "asked for with the effect";
        else
            EXPECT_EQ(effect, -1) << "the controller already played the win sound";
        const int buttons = w.FramesUntil([&] { return w.AllShown(w.Victory().optionBtns); });
        // Each count starts where the one before ended, so they are added up. Where effect is -1,
        // the full 0.2 s that the search stepped through stands in for it.
        EXPECT_NEAR(panel + (c.interReady ? effect : Frames(0.2f)) + buttons,
                    panel + Frames(VictoryUI::kEffectDelay + VictoryUI::kButtonsDelay), 2);
    }
}

TEST(ResultScreenCases, LoseScreenTimingAndButtons) {
    struct Case {
        bool current;
        int threshold;
        bool inter;
    };
    // With the current level lost, skip can be pressed and next is hidden. On a replay it is the
    // other way round. The second row's threshold of 5 also holds back the ad, although one is
    // ready.
    for (const Case& c : std::vector<Case>{{true, 0, true}, {false, 5, false}}) {
        SCOPED_TRACE(c.current);
        ResultScreensWorld w;
        VOLQ::GameConfig::SetLevelShowInterAd(c.threshold);
        VOLQ::GameConfig::SetIntersDelay(0);
        w.sdk().interstitialReady = true;
        LoseUI& l = w.Lose();
        l.Open(c.current, 0);
        EXPECT_TRUE(l.blockRayImage.Get()->enabled()) << "touches blocked at once";
        EXPECT_EQ(l.skipBtn.Get()->interactable, c.current);
        EXPECT_EQ(l.nextBtn.Get()->gameObject().activeSelf(), !c.current);
        const int panel = w.FramesUntil([&] { return l.panelShown(); });
        EXPECT_LE(panel, 1);
        EXPECT_TRUE(w.SoundOn("lose")) << "asked for with its 1.1 s delay";
        const int inter = w.FramesUntil([&] { return !w.sdk().shownInterstitials.empty(); }, 120);
        if (c.inter) {
            // The ad's delay runs from the opening, so the frames spent waiting for the panel are
            // part of it.
            EXPECT_NEAR(panel + inter, Frames(LoseUI::kInterDelay), 1);
            // The placement is compared exactly, including the space at its end.
            EXPECT_EQ(w.sdk().shownInterstitials, std::vector<std::string>{"lose "});
        } else {
            EXPECT_EQ(inter, -1);
        }
        l.Close();
        EXPECT_FALSE(l.blockRayImage.Get()->enabled());
        EXPECT_FALSE(l.panelShown());
    }
}

TEST_F(ResultScreens, LoseCloseBeforeItsDelayKeepsThePanelHidden) {
    Lose().Open(true, 0.5f);
    // Five frames fall well inside the half-second delay, so Close arrives while the opening is
    // still pending. The full second stepped afterwards would reveal a panel that opened anyway.
    Steps(5);
    Lose().Close();
    Steps(Frames(1));
    EXPECT_FALSE(Lose().panelShown());
}

// The app's screen fade, so the buttons' full-cover steps can be seen.
struct WithFade : ResultScreens {
    // Builds the cover inactive, gives it its image and only then hands it to the game manager,
    // which is where the buttons get their fade from.
    WithFade() {
        hw::GameObject& go = engine.CreateGameObject("cover");
        go.SetActive(false);
        fade = go.AddComponent<ChangeSceneEffect>();
        fade->image = go.AddComponent<hw::Image>()->handle();
        gm->changeSceneEffect = fade->handle();
    }
    // Puts an engine button and the game's component B on one object. The tests press the engine
    // button, so the link from it to B is tested too.
    template <class B>
    B* Button(const char* name) {
        hw::GameObject& go = engine.CreateGameObject(name);
        go.AddComponent<hw::Button>();
        return go.AddComponent<B>();
    }
    ChangeSceneEffect* fade = nullptr;
};

TEST_F(WithFade, ReplayStopsTheLevelAtOnceAndRestartsBehindTheFade) {
    NormalLevels(2);
    gp->PlayCurrent();
    // A fatal failure inside the helper returns only from the helper. The wrapper ends this test
    // as well, before it goes on with a level that is not running.
    ASSERT_NO_FATAL_FAILURE(DrawAllAndGo());
    Level* before = Playing();
    ASSERT_TRUE(before->isPlaying);
    Victory().Open(true);
    bool screensOpenAtStart = false;
    // The handler records the screen's state at the moment the level changes. Checking after the
    // fade could not tell which came first, since the screen is closed by then.
    gp->onLevelChanged.Add([&] { screensOpenAtStart = Victory().isOpen(); });
    Button<ReplayBtn>("replay")->GetComponent<hw::Button>()->Press();
    EXPECT_FALSE(before->isPlaying) << "walkers stop before the fade covers the screen";
    EXPECT_EQ(fade->coverCount(), 1u);
    // The old pointer is only compared here and not followed, as the level it points to may be
    // gone after the restart.
    const int frames = FramesUntil([&] { return Playing() != before; });
    EXPECT_NEAR(frames, Frames(0.5f), 2);
    EXPECT_EQ(PlayingName(), "L0");
    EXPECT_TRUE(screensOpenAtStart) << "the level starts first";
    EXPECT_FALSE(Victory().isOpen());
}

TEST_F(WithFade, NextLevelAfterFailingAReplayClosesBothAfterTheStart) {
    NormalLevels(3);
    // The player's own level is 2 while level 0 is being replayed. Next must lead to L2, not to
    // L1, which merely follows the replayed one.
    gm->userData().currentLevelId = 2;
    gp->play(0);  // a replay of an earlier level
    Lose().Open(false, 0);
    Victory().Open(false);
    bool victoryOpenAtStart = false;
    gp->onLevelChanged.Add([&] { victoryOpenAtStart = Victory().isOpen(); });
    Button<NextLevelBtn>("next")->GetComponent<hw::Button>()->Press();
    Steps(2);
    EXPECT_EQ(PlayingName(), "L0") << "nothing changes before full cover";
    FramesUntil([&] { return PlayingName() == "L2"; });
    EXPECT_TRUE(victoryOpenAtStart) << "the level starts first (its start closes the lose screen)";
    EXPECT_FALSE(Victory().isOpen());
    EXPECT_FALSE(Lose().isOpen());
}

TEST_F(WithFade, PlayButtonAlwaysSwitchesToNormalMode) {
    NormalLevels(1);
    gp->levelPetModPrefabs.push_back(Simple("P0"));
    gp->SetMod(EMod::pet_mod);
    hw::GameObject& go = engine.CreateGameObject("play");
    // The handler is called directly, so no engine button is needed on the object. The mode
    // changes within the call, while the level appears only some frames later.
    go.AddComponent<PlayButton>()->_click();
    EXPECT_EQ(gp->currentMod, EMod::normal_mod) << "at once";
    FramesUntil([&] { return Playing() != nullptr; });
    EXPECT_EQ(PlayingName(), "L0");
    EXPECT_FALSE(Shown(gp->homeUI));
}

TEST_F(WithFade, WatchAdForFunAsksForItsVideo) {
    sdk().MakeRewardedAvailable(true);
    Button<WatchAdForFun>("fun")->GetComponent<hw::Button>()->Press();
    EXPECT_EQ(sdk().shownRewarded, std::vector<std::string>{"PhaDao_RewardAd4Fun"});
}

TEST_F(ResultScreens, BonusOfferAsksForItsVideo) {
    gm->userData().currentLevelBonusId = 4;
    int accepted = 0;
    Bonus().Show([&] { ++accepted; }, [] {});
    // The first accept is made with no video available and must neither close the offer nor grant
    // it. The second, with a video ready, shows it under the bonus level's number.
    Bonus()._accept();
    EXPECT_TRUE(Bonus().gameObject().activeSelf()) << "no video: the offer stays";
    EXPECT_EQ(accepted, 0);
    sdk().MakeRewardedAvailable(true);
    Bonus()._accept();
    EXPECT_EQ(sdk().shownRewarded, std::vector<std::string>{"PlayLevelBonus_4"});
    EXPECT_EQ(accepted, 0) << "granted only once watched";
    sdk().WatchRewarded(true);
    // The grant is checked after two frames, so it may arrive on a frame after the video ends.
    Steps(2);
    EXPECT_EQ(accepted, 1);
}

// Nothing authored but the panels (no badge, effect, buttons, bar, blocker): the screens still
// open and close and the coins are paid and saved, with or without a coin manager.
TEST(ResultScreenCases, BareScreensStillOpenCloseAndPay) {
    for (const bool withManager : {false, true}) {
        SCOPED_TRACE(withManager);
        // Uses the plain flow world on purpose: the larger fixture would add the very parts that
        // have to be absent here.
        FlowWorld w;
        std::vector<int> saves;
        w.gm->userData().AttachSaver([&](const UserData& u) { saves.push_back(u.currentCoin); });
        // The manager has neither a coin prefab nor a target icon, so this row covers a manager
        // that has nothing to fly.
        if (withManager) w.engine.CreateGameObject("CoinManager").AddComponent<CoinManager>();
        const int start = w.gm->userData().currentCoin;
        w.gp->collectedCoin = 2;
        w.Victory().SetDelay(false);
        w.Victory().Open(true);
        for (int i = 0; i < 5; ++i) w.engine.Step(kStep);
        EXPECT_TRUE(w.Victory().panelShown());
        for (int i = 0; i < Frames(VictoryUI::kCollectDelay + 1.5f); ++i) w.engine.Step(kStep);
        EXPECT_EQ(w.gm->userData().currentCoin, start + 6);
        // Two coins at 3 each are paid as 6 in exactly one save, the same with and without a
        // manager.
        EXPECT_EQ(saves, std::vector<int>{start + 6});
        w.Victory().Close();
        EXPECT_FALSE(w.Victory().panelShown());
        w.Lose().Open(true, 0);
        w.engine.Step(kStep);
        EXPECT_TRUE(w.Lose().panelShown());
        w.Lose().Close();
        EXPECT_FALSE(w.Lose().panelShown());
    }
}

}  // namespace
}  // namespace flow_test
