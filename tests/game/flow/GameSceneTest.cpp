// The shipped scenes put together: the loading scene moves on to the game scene, whose home
// screen's play button starts the current level and whose home button comes back through the
// screen fade. The player answered the consent popup at an earlier start, so the loading bar
// runs at once; frames are counted from the game scene's first.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/runtime/Application.h"
#include "engine/ui/Button.h"
#include "game/ads/BridgeController.h"
#include "game/data/GameManager.h"
#include "game/data/RatingPrompt.h"
#include "game/flow/GamePlay.h"
#include "game/gameplay/Level.h"
#include "game/startup/GameSetup.h"
#include "game/toolkit/Services.h"
#include "support/StartupRig.h"
#include "support/ScopedTempDir.h"

namespace {

namespace fs = std::filesystem;

// Looks at the object's own flag and ignores its parents; a handle whose object is gone counts as
// not shown.
bool Shown(const hw::Handle<hw::GameObject>& h) {
    return h.Get() != nullptr && h->activeSelf();
}

// Calls the button directly, without pointer input. A failed assertion leaves only this helper, so
// the run goes on and the caller's later checks fail as well.
void Press(hw::Engine& e, const char* name) {
    hw::GameObject* go = e.Find(name);
    ASSERT_NE(go, nullptr) << name;
    hw::Button* b = go->GetComponent<hw::Button>();
    ASSERT_NE(b, nullptr) << name;
    b->Press();
}

// The cover of the app controller's screen fade is showing.
bool CoverShown(hw::Engine& e) {
    hw::GameObject* go = e.Find("coverImage");
    // Unlike Shown, this also needs every parent to be active, since a cover under a hidden parent
    // covers nothing.
    return go != nullptr && go->activeInHierarchy();
}

TEST(GameScene, PlayButtonStartsTheCurrentLevelAndHomeComesBack) {
    hw::test::ScopedTempDir tmp("hw-gamescene");
    const fs::path& dir = tmp.path();

    hw::ApplicationOptions o;
    o.headless = true;
    o.fixedDt = true;
    // Leaves 100 frames after loading, enough for the last look at frame 90.
    o.frames = hw::test::kLoadingFrames + 100;
    o.dataDir = dir;
    hw::test::GiveConsentBefore(dir);
    hw::Application app(o);
    InstallGame(app);
    // InstallGame has set this hook, so it is kept and called first; the replacement then changes
    // only the level list. With one level in it, the play button must start index 0.
    const auto fillLists = GamePlay::onCreated;
    GamePlay::onCreated = [&](GamePlay& gp) {
        fillLists(gp);
        gp.levelPrefabs = LoadLevelFiles(
            app.loader(), {fs::path(HW_TEST_DIR) / "game/flow/levels/one_crowd.json"});
    };
    // The frames only record what they see, and the checks follow after the run. A frame that is
    // never reached leaves its flags false and so fails the test.
    bool homeAtStart = false, playing = false, gameUIShown = false, homeAgain = false;
    bool levelGone = false, coveredMidway = false;
    hw::test::GameSceneFrames since;
    app.SetBeforeFrame([&](hw::Application& a, int runFrame) {
        GamePlay* gp = GamePlay::instance();
        // Called before the early return, so the counter also sees the frames in which the game
        // scene does not exist yet.
        const int frame = since.Since(runFrame, gp != nullptr);
        if (gp == nullptr) return;
        if (frame == 4) {
            homeAtStart = Shown(gp->homeUI) && !Shown(gp->gameUI);
            Press(a.engine(), "playBtn");
        }
        // The play button starts the level behind its half-second fade.
        if (frame == 40) {
            playing = gp->playingLevel.Get() != nullptr && gp->playingLevelId == 0;
            gameUIShown = Shown(gp->gameUI) && !Shown(gp->homeUI);
            Press(a.engine(), "homeBtn");
        }
        // Four frames after the home button the cover is up and the home screen is still hidden,
        // so the switch happens behind it. By frame 90 the fade has had time to finish.
        if (frame == 44) coveredMidway = !Shown(gp->homeUI) && CoverShown(a.engine());
        if (frame == 90) {
            homeAgain = Shown(gp->homeUI) && !Shown(gp->gameUI);
            levelGone = gp->playingLevel.Get() == nullptr;
        }
    });
    EXPECT_EQ(app.Run(), 0);
    // The hook is static and its lambda refers to locals of this test, so it must be cleared
    // before they go out of scope.
    GamePlay::onCreated = nullptr;
    Services::Reset();
    EXPECT_TRUE(homeAtStart);
    EXPECT_TRUE(playing);
    EXPECT_TRUE(gameUIShown);
    EXPECT_TRUE(coveredMidway) << "the way home fades through a cover";
    EXPECT_TRUE(homeAgain);
    EXPECT_TRUE(levelGone);
}

TEST(GameScene, TheLoadingSceneKeepsTheAdBridgeAndAuthorsTheNoticeAndThePrompt) {
    hw::test::ScopedTempDir tmp("hw-gamescene");
    hw::ApplicationOptions o;
    o.headless = true;
    o.fixedDt = true;
    o.frames = hw::test::kLoadingFrames + 60;
    o.dataDir = tmp.path();
    hw::test::GiveConsentBefore(tmp.path());
    // This test looks at objects and flags only, so the frames need not be drawn.
    o.rasterizeEveryFrame = false;
    hw::Application app(o);
    // The simulated network never fills a rewarded video, so asking for one tells the player.
    const fs::path settings = tmp.path() / "platform.json";
    // The temporary stream closes at the end of this statement, so the file is complete on disk
    // before InstallGame is given its path.
    std::ofstream(settings) << R"({"ads": {"appKey": "k", "rewarded": {"fillRate": 0}}})";
    GameInstallOptions install;
    install.platformSettings = settings;
    InstallGame(app, install);
    bool kept = false, started = false, prompt = false, hiddenAtFirst = false, shown = false;
    bool granted = false, closed = false;
    hw::test::GameSceneFrames since;
    app.SetBeforeFrame([&](hw::Application& a, int runFrame) {
        GamePlay* gp = GamePlay::instance();
        GameManager* gm = GameManager::instance();
        // Counts from the first frame that has both the controller and the app object, as the
        // checks below use both.
        const int frame = since.Since(runFrame, gp != nullptr && gm != nullptr);
        if (gp == nullptr || gm == nullptr) return;
        VOLQ::BridgeController* bridge = VOLQ::BridgeController::instance();
        if (frame == 10) {
            ASSERT_NE(bridge, nullptr) << "the bridge lives on in the game scene";
            // Objects in this scene survive a scene change, which is how the bridge made by the
            // loading scene is still here.
            kept = bridge->gameObject().scene() == &a.engine().scenes().dontDestroyScene();
            started = bridge->initialized();
            prompt = gm->rateGameUI.Get() != nullptr;
            // Has to be read before the request below, which opens the notice within the same
            // call.
            hiddenAtFirst = gm->noAds2ShowUI.Get() != nullptr && !Shown(gm->noAds2ShowUI);
            // No rewarded video is ready: the player is told.
            bridge->ShowRewardedAds([&] { granted = true; }, "Hint");
            shown = Shown(gm->noAds2ShowUI);
        }
        if (frame == 12) Press(a.engine(), "noAdsOk");
        // Read long after the press at frame 12, and near the end of the 60 frames the run allows
        // after loading.
        if (frame == 59) closed = !Shown(gm->noAds2ShowUI);
    });
    EXPECT_EQ(app.Run(), 0);
    Services::Reset();
    EXPECT_TRUE(kept);
    EXPECT_TRUE(started) << "the loading scene started the ads (a network is reachable)";
    EXPECT_TRUE(prompt) << "the rating prompt is wired to the app object";
    EXPECT_TRUE(hiddenAtFirst);
    EXPECT_TRUE(shown);
    // Held by reference and checked after the run, so this also covers the OK button: closing the
    // notice grants no reward.
    EXPECT_FALSE(granted);
    EXPECT_TRUE(closed) << "its OK button closes the notice";
}

}  // namespace
