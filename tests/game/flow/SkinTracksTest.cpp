// The two skin tracks of normal play: the trial track over finished levels (what is worn,
// what is unlocked and offered for keeps) and the victory bar (its rise, the claim one second
// after full, the drain and the next target), on the fixed clock.

#include <gtest/gtest.h>

#include <set>

#include "SkinFixture.h"

namespace flow_test {
namespace {

int Frames(float seconds) {
    return static_cast<int>(seconds / kStep + 0.5f);
}

TEST(TrialTrack, AFreshPlayerOverEightFinishedLevels) {
    SkinWorld w;
    w.NormalLevels(10);
    w.MakeTrial({6, 7, 8});
    ASSERT_EQ(w.Trial(), (std::vector<int32_t>{-1, 6, 0})) << "nothing tried yet";
    struct Step {
        std::vector<int32_t> record;
        int32_t wearsNext;  // the skin set the next level is played in
        int dialogs;
    };
    // Level k finished (1-based): the record after it, the look of level k + 1, keep-it
    // dialogs so far.
    const std::vector<Step> steps = {
        {{-1, 6, 1}, 0, 0}, {{-1, 6, 2}, 0, 0}, {{-1, 6, 3}, 0, 0},
        {{6, 7, 0}, 6, 0},  // the 4th: set 6 becomes the trial skin, worn for levels 5 and 6
        {{6, 7, 1}, 6, 0},
        {{6, 7, 2}, 0, 1},  // the 6th: unlocked and offered for keeps (declined here)
        {{6, 7, 3}, 0, 1},
        {{7, 8, 0}, 7, 1},  // the 8th: the second trial starts
    };
    for (size_t k = 0; k < steps.size(); ++k) {
        SCOPED_TRACE("level " + std::to_string(k + 1));
        ASSERT_NO_FATAL_FAILURE(w.WinAndSettle());
        EXPECT_EQ(w.Trial(), steps[k].record);
        EXPECT_EQ(w.User().usingSkinSetId(), steps[k].wearsNext);
        EXPECT_EQ(w.dialogs, steps[k].dialogs);
        if (k == 5) {
            EXPECT_EQ(w.lastPlacement, "UnlockTrialSkinSet_6");
            EXPECT_TRUE(w.User().unlockedSkinSetIds.Contains(6)) << "in the shop from now on";
            EXPECT_FALSE(w.User().boughtSkinSetIds.Contains(6)) << "declined: not owned";
            EXPECT_TRUE(w.gp->ignoreOffer) << "the next start shows no offer";
        }
    }
    // The widget at the next start: the worn trial skin, the next set, no dots.
    w.gp->PlayCurrent();
    EXPECT_EQ(w.trial->currentSSSkeleton.Get()->skeletonData.get(), w.Skel(7, 0));
    EXPECT_EQ(w.trial->nextSSSkeleton.Get()->skeletonData.get(), w.Skel(8, 0));
    EXPECT_FLOAT_EQ(w.trial->nextSSSkeleton.Get()->transform().localScale().x, 0.36f);
    for (const auto& d : w.trial->progressObjs) EXPECT_FALSE(d.Get()->activeSelf());
}

TEST(TrialTrack, KeepingTheTrialSkinBuysAndWearsItAndTheLastTrialEndsTheTrack) {
    SkinWorld w;
    w.NormalLevels(8);
    w.MakeTrial({6});
    w.User().SetTrySkinSet(std::make_shared<std::vector<int32_t>>(std::vector<int32_t>{6, -1, 1}));
    w.sdk().MakeRewardedAvailable(true);
    ASSERT_NO_FATAL_FAILURE(w.WinAndSettle([&] {
        w.dialog->_claim();
        w.sdk().WatchRewarded(true);
    }));
    EXPECT_EQ(w.sdk().shownRewarded, std::vector<std::string>{"UnlockTrialSkinSet_6"});
    EXPECT_TRUE(w.User().boughtSkinSetIds.Contains(6));
    EXPECT_EQ(w.User().currentSkinSetId, 6);
    EXPECT_TRUE(w.Slot().need2Refresh) << "the kept skin leaves the slot machine's prizes";
    EXPECT_EQ(w.Trial(), (std::vector<int32_t>{-1, -1, 0})) << "no trial skin set is left";
    EXPECT_FALSE(w.trial->gameObject().activeSelf()) << "the widget is hidden for good";
    // The next win skips the track and opens the victory screen with its delay.
    ASSERT_NO_FATAL_FAILURE(w.WinAndSettle());
    EXPECT_EQ(w.dialogs, 1);
}

TEST(TrialTrack, ANextSkinSetGotElsewhereIsReplacedAtTheNextStart) {
    SkinWorld w;
    w.NormalLevels(3);
    w.MakeTrial({6, 7, 8});
    w.User().SetTrySkinSet(std::make_shared<std::vector<int32_t>>(std::vector<int32_t>{6, 7, 1}));
    w.User().BuySkinSet(7);  // from a skin offer
    w.gp->PlayCurrent();
    EXPECT_EQ(w.Trial(), (std::vector<int32_t>{6, 8, 0}))
        << "the count starts again, so the trial skin is worn for two more levels";
    EXPECT_EQ(w.User().usingSkinSetId(), 6);
    EXPECT_EQ(w.trial->nextSSSkeleton.Get()->skeletonData.get(), w.Skel(8, 0));
}

TEST(TrialTrack, UnknownSkinSetIdsAreSkipped) {
    // A list and a record that name sets the 16-set catalogue does not have.
    SkinWorld w;
    w.NormalLevels(2);
    w.MakeTrial({40, 7, -3, 8}, false);
    w.User().SetTrySkinSet(std::make_shared<std::vector<int32_t>>(std::vector<int32_t>{99, 41, 1}));
    w.trial->gameObject().SetActive(true);
    w.gp->PlayCurrent();
    EXPECT_EQ(w.Trial(), (std::vector<int32_t>{-1, 7, 0}));
    EXPECT_EQ(w.User().usingSkinSetId(), 0);
    EXPECT_TRUE(w.trial->nextSSSkeleton.Get()->gameObject().activeSelf());
    // A record too short to be a trial is taken as none and replaced.
    w.User().trySkinSetData = std::make_shared<std::vector<int32_t>>(std::vector<int32_t>{7});
    w.MakeTrial({7, 8});
    EXPECT_EQ(w.Trial(), (std::vector<int32_t>{-1, 7, 0}));
}

struct BarWorld : SkinWorld {
    BarWorld() {
        VOLQ::GameConfig::SetLevelShowInterAd(1000);  // no interstitial in front of the screen
        MakeBar();
    }
    /// Opens the victory screen for a won level and runs until its buttons show (declining a
    /// claim dialog, when one opens, `declineAfter` frames after it opened).
    int OpenAndSettle(bool currentLevel) {
        Victory().SetDelay(false);
        Victory().Open(currentLevel);
        int frames = 0;
        while (frames < 1200 && !(Shown(Victory().optionBtns[0]) && !bar->playing())) {
            engine.Step(kStep);
            ++frames;
            if (DialogOpen()) {
                ++dialogs;
                lastPlacement = dialog->placement;
                dialog->_ignoreIt();
            }
        }
        return frames;
    }
    std::string Percent() const { return bar->percentText.Get()->text; }
};

TEST(VictoryBar, TenVictoriesFillTheBarAndTheClaimOpensOneSecondAfterFull) {
    BarWorld w;
    for (int k = 1; k <= 9; ++k) {
        SCOPED_TRACE(k);
        w.OpenAndSettle(true);
        EXPECT_EQ(w.Percent(), std::to_string(k * 10) + "%");
        EXPECT_FLOAT_EQ(w.bar->slider.Get()->value, k / 10.0f);
        EXPECT_EQ(w.VictoryRecord()[1], k) << "stored at once";
        EXPECT_EQ(w.dialogs, 0);
        w.Victory().Close();
    }
    const int32_t target = w.VictoryRecord()[0];
    EXPECT_GE(target, 1);
    EXPECT_LE(target, 5);

    // The tenth: the rise, the full bar, the dialog a second later; the buttons wait for it.
    w.Victory().Open(true);
    const int full = w.StepUntil([&] { return w.bar->currentPercent >= 1.0f; });
    EXPECT_EQ(w.Percent(), "100%");
    EXPECT_NEAR(full, Frames(0.8f + 0.1f / SkinProcessUI::kRiseSpeed), 2);
    const int toDialog = w.StepUntil([&] { return w.DialogOpen(); });
    EXPECT_NEAR(toDialog, Frames(1.0f), 2);
    EXPECT_EQ(w.dialog->placement, "UnlockEndGameSS" + std::to_string(target));
    EXPECT_TRUE(w.gp->ignoreOffer);
    w.StepUntil([] { return false; }, 30);
    EXPECT_TRUE(w.Victory().w8) << "the victory buttons wait for the dialog";
    w.dialog->_ignoreIt();
    const int drained = w.StepUntil([&] { return w.bar->currentPercent <= 0.0f; });
    EXPECT_NEAR(drained, Frames(1.0f / SkinProcessUI::kDrainSpeed), 2);
    EXPECT_FALSE(w.Victory().w8);
    w.StepUntil([&] { return !w.bar->playing(); });
    const std::vector<int32_t> next = w.VictoryRecord();
    EXPECT_NE(next[0], target) << "the declined set is left out of the next draw";
    EXPECT_EQ(next[1], 0) << "its points are lost";
    EXPECT_FALSE(w.User().boughtSkinSetIds.Contains(target));
    EXPECT_TRUE(w.bar->skeleton.Get()->gameObject().activeSelf());
    const hw::SkeletonData* preview = w.bar->skeleton.Get()->skeletonData.get();
    EXPECT_TRUE(preview == w.Skel(next[0], 0) || preview == w.Skel(next[0], 1));
    w.Victory().Close();

    // A replayed earlier level right after: the bar stays where it is, nothing is claimed.
    w.OpenAndSettle(false);
    EXPECT_EQ(w.Percent(), "0%");
    EXPECT_EQ(w.VictoryRecord(), next);
    EXPECT_EQ(w.dialogs, 0);
}

TEST(VictoryBar, AReplayedLevelLeavesTheBarAlone) {
    BarWorld w;
    w.User().SetVictorySkinSet(std::make_shared<std::vector<int32_t>>(std::vector<int32_t>{2, 3}));
    w.OpenAndSettle(true);
    w.Victory().Close();
    EXPECT_EQ(w.Percent(), "40%");
    w.OpenAndSettle(false);
    EXPECT_EQ(w.Percent(), "40%");
    EXPECT_EQ(w.VictoryRecord(), (std::vector<int32_t>{2, 4}));
}

TEST(VictoryBar, PercentRoundsHalvesToEven) {
    const std::vector<std::pair<float, std::string>> cases = {
        {0.125f, "12%"}, {0.135f, "14%"}, {0.005f, "0%"}, {0.015f, "2%"},
        {0.0f, "0%"},    {0.5f, "50%"},   {27.0f / 200, "14%"}, {1.0f, "100%"},
    };
    for (const auto& [fraction, shown] : cases)
        EXPECT_EQ(SkinProcessUI::PercentText(fraction), shown) << fraction;
}

TEST(VictoryBar, TargetBoughtElsewhereOrAllBought) {
    struct Case {
        const char* name;
        std::vector<int32_t> bought;
        std::vector<int32_t> record;  // empty: a fresh player
        bool shown;
    };
    const std::vector<Case> cases = {
        {"target bought in the shop: the point goes to a new target", {3}, {3, 5}, true},
        {"every default set bought: no mission, no bar", {1, 2, 3, 4, 5}, {}, false},
        {"a full bar left pending when the app ended", {}, {4, 10}, true},
        {"a target the catalogue does not know", {}, {77, 2}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BarWorld w;
        for (int32_t id : c.bought) w.User().BuySkinSet(id);
        if (!c.record.empty())
            w.User().SetVictorySkinSet(std::make_shared<std::vector<int32_t>>(c.record));
        const int frames = w.OpenAndSettle(true);
        EXPECT_EQ(w.bar->gameObject().activeSelf(), c.shown);
        const std::vector<int32_t> now = w.VictoryRecord();
        if (!c.shown) {
            EXPECT_EQ(now, (std::vector<int32_t>{-1, 0}));
            // The buttons follow the screen's own effect and 0.75 s countdown.
            EXPECT_NEAR(frames, Frames(VictoryUI::kEffectDelay + VictoryUI::kButtonsDelay), 2);
            continue;
        }
        if (!c.record.empty()) {
            EXPECT_NE(now[0], c.record[0]);
        }
        EXPECT_GE(now[0], 1);
        EXPECT_LE(now[0], 5);
        EXPECT_EQ(now[1], 1) << "this victory's point counts toward the new target";
        EXPECT_EQ(w.Percent(), "10%");
        EXPECT_EQ(w.dialogs, 0);
    }
}

}  // namespace
}  // namespace flow_test
