// Ads in the running game: the shipped scenes headless, the simulated ad network behind the
// real bridge. A hint costs a rewarded video watched to its end; the interstitial, the rewarded
// video and the banner are drawn over the level on phone screens of several shapes (set
// HW_AD_SCREENSHOTS=DIR to keep the pictures).

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "support/StartupRig.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/RuntimeTestSupport.h"
#include "engine/ui/Button.h"
#include "game/ads/GameConfig.h"
#include "game/flow/GamePlay.h"
#include "game/gameplay/Level.h"
#include "game/startup/GameSetup.h"
#include "game/toolkit/Services.h"
#include "platform/ads/AdOverlay.h"

namespace {

namespace fs = std::filesystem;
using hw::test::Png;
using hw::test::Rgba;

// Everything fills, nothing waits long, no app-open ad covers the start.
constexpr const char* kSettings = R"({
  "ads": {"appKey": "k", "initLatencySec": 0.1, "loadLatencySec": 0.2, "fillRate": 1,
          "headlessAutoCloseSec": 1,
          "interstitial": {"closeAfterSec": 5}, "rewarded": {"durationSec": 15, "closeAfterSec": 5},
          "banner": {"heightUnits": 150}},
  "appOpen": {"fillRate": 0}
})";

constexpr Rgba kBackdrop{0x10, 0x13, 0x21, 255};
constexpr Rgba kCreative{0x2F, 0x6F, 0xDE, 255};
constexpr Rgba kBanner{0xF4, 0xF5, 0xF8, 255};

void Press(hw::Engine& e, const char* name) {
    hw::GameObject* go = e.Find(name);
    ASSERT_NE(go, nullptr) << name;
    ASSERT_NE(go->GetComponent<hw::Button>(), nullptr) << name;
    go->GetComponent<hw::Button>()->Press();
}

hw::platform::AdOverlay* Overlay(hw::Engine& e) {
    hw::GameObject* go = e.Find(hw::platform::AdOverlay::kObjectName);
    return go != nullptr ? go->GetComponent<hw::platform::AdOverlay>() : nullptr;
}

struct GameRun {
    int width = 1080, height = 1920;
    int frames = 60;
    std::string shot;  // file name under the run's folder; empty: none
    std::function<void(hw::Application&, int frame)> script;
};

// The play button starts the level behind its half-second fade.
constexpr int kPlayFadeFrames = 40;

// Runs the game headless on the one-crowd level with the settings above; true when it ran.
bool Play(const GameRun& run, const hw::test::ScopedTempDir& dir) {
    const fs::path settings = dir / "platform.json";
    std::ofstream(settings) << kSettings;
    hw::ApplicationOptions o;
    o.headless = true;
    o.fixedDt = true;
    // A returning player: the consent was given at an earlier start, so the loading bar runs at
    // once; the scripts count from the game scene's first frame and the run ends as it did when
    // the game scene came first.
    o.frames = hw::test::kLoadingFrames + kPlayFadeFrames + run.frames;
    o.dataDir = dir / "data";
    hw::test::GiveConsentBefore(o.dataDir);
    o.screenWidth = run.width;
    o.screenHeight = run.height;
    o.rasterizeEveryFrame = false;  // only the screenshot needs pixels
    if (!run.shot.empty()) o.screenshotPath = (dir / run.shot).string();
    hw::Application app(o);
    GameInstallOptions install;
    install.platformSettings = settings;
    InstallGame(app, install);
    const auto fillLists = GamePlay::onCreated;
    GamePlay::onCreated = [&](GamePlay& gp) {
        fillLists(gp);
        gp.levelPrefabs = LoadLevelFiles(
            app.loader(), {fs::path(HW_TEST_DIR) / "game/flow/levels/one_crowd.json"});
    };
    hw::test::GameSceneFrames since;
    app.SetBeforeFrame([&](hw::Application& a, int runFrame) {
        const int frame = since.Since(runFrame, GamePlay::instance() != nullptr);
        if (frame < 0) return;
        if (frame == kPlayFadeFrames + run.frames - 1) a.Quit();
        if (frame == 2) {
            // Interstitials may show from the first level on, with no pacing delay.
            VOLQ::GameConfig::SetLevelShowInterAd(0);
            VOLQ::GameConfig::SetIntersDelay(0);
        }
        if (frame == 4) Press(a.engine(), "playBtn");
        // The script counts its frames from the level's start, behind the play button's fade.
        if (run.script && frame >= kPlayFadeFrames) run.script(a, frame - kPlayFadeFrames);
    });
    const int status = app.Run();
    GamePlay::onCreated = nullptr;
    Services::Reset();
    if (!run.shot.empty()) {
        if (const char* keep = std::getenv("HW_AD_SCREENSHOTS"); keep != nullptr && *keep) {
            std::error_code ec;
            fs::create_directories(keep, ec);
            fs::copy_file(dir / run.shot, fs::path(keep) / run.shot,
                          fs::copy_options::overwrite_existing, ec);
        }
    }
    return status == 0;
}

bool HintsOpen(GamePlay& gp) {
    return gp.hintBtn.Get() != nullptr && !gp.hintBtn.Get()->activeSelf();
}

TEST(AdsOnScreen, AHintCostsARewardedVideoWatchedToItsEnd) {
    // Closed as soon as the close button comes (5 s of 15): no hint.
    hw::test::ScopedTempDir early("hw-ads-early");
    bool overlayUp = false, closed = false, hintAfterEarlyClose = true;
    GameRun r;
    r.frames = 30 + 6 * 60;
    r.script = [&](hw::Application& a, int frame) {
        GamePlay* gp = GamePlay::instance();
        if (frame == 30) Press(a.engine(), "hintBtn");
        if (frame == 31) overlayUp = Overlay(a.engine()) != nullptr;
        if (frame == 30 + 5 * 60 + 2) {
            hw::platform::AdOverlay* o = Overlay(a.engine());
            ASSERT_NE(o, nullptr);
            ASSERT_TRUE(o->closeAvailable());
            o->closeButton()->GetComponent<hw::Button>()->Press();
            closed = Overlay(a.engine()) == nullptr;
        }
        if (frame == r.frames - 1 && gp != nullptr) hintAfterEarlyClose = HintsOpen(*gp);
    };
    ASSERT_TRUE(Play(r, early));
    EXPECT_TRUE(overlayUp) << "the hint button opened a rewarded video";
    EXPECT_TRUE(closed);
    EXPECT_FALSE(hintAfterEarlyClose) << "a video closed early buys no hint";

    // Watched to the end (the headless run closes it a second after): the hint opens.
    hw::test::ScopedTempDir full("hw-ads-full");
    bool beforeEnd = true, afterEnd = false;
    GameRun f;
    f.frames = 30 + 17 * 60;
    f.script = [&](hw::Application&, int frame) {
        GamePlay* gp = GamePlay::instance();
        if (frame == 30) Press(GamePlay::instance()->engine(), "hintBtn");
        if (frame == 30 + 14 * 60 && gp != nullptr) beforeEnd = HintsOpen(*gp);
        if (frame == f.frames - 1 && gp != nullptr) afterEnd = HintsOpen(*gp);
    };
    ASSERT_TRUE(Play(f, full));
    EXPECT_FALSE(beforeEnd) << "nothing is granted while the video still runs";
    EXPECT_TRUE(afterEnd);
}

struct Screen {
    int w, h;
};

class AdsOverALevel : public ::testing::TestWithParam<Screen> {
  protected:
    std::string Name(const char* what) const {
        return std::string(what) + "_" + std::to_string(GetParam().w) + "x" +
               std::to_string(GetParam().h) + ".png";
    }
    // Canvas units (1080 wide) to the screen's pixels.
    int Px(float units) const { return int(units * float(GetParam().w) / 1080.0f); }
};

TEST_P(AdsOverALevel, TheRewardedVideoCoversTheLevelWithItsCountdown) {
    hw::test::ScopedTempDir dir("hw-ads-shot");
    GameRun r{GetParam().w, GetParam().h, 30 + 6 * 60 + 1, Name("rewarded"), {}};
    bool closeShown = false, rewarded = true;
    r.script = [&](hw::Application& a, int frame) {
        if (frame == 30) Press(a.engine(), "hintBtn");
        if (frame == r.frames - 1) {
            hw::platform::AdOverlay* o = Overlay(a.engine());
            ASSERT_NE(o, nullptr);
            closeShown = o->closeAvailable();
            rewarded = o->rewardEarned();
        }
    };
    ASSERT_TRUE(Play(r, dir));
    EXPECT_TRUE(closeShown);
    EXPECT_FALSE(rewarded);
    std::optional<Png> png = Png::Read(dir / r.shot);
    ASSERT_TRUE(png);
    const int cx = png->width / 2, cy = png->height / 2;
    EXPECT_TRUE(hw::test::Near(png->At(Px(20), cy), kBackdrop)) << "the level is hidden";
    EXPECT_TRUE(hw::test::Near(png->At(cx, cy + Px(200)), kCreative));
}

TEST_P(AdsOverALevel, TheInterstitialCoversTheLevel) {
    hw::test::ScopedTempDir dir("hw-ads-shot");
    GameRun r{GetParam().w, GetParam().h, 30 + 2 * 60 + 1, Name("interstitial"), {}};
    bool up = false;
    r.script = [&](hw::Application& a, int frame) {
        if (frame == 30) Press(a.engine(), "replayBtn");
        if (frame == r.frames - 1) up = Overlay(a.engine()) != nullptr;
    };
    ASSERT_TRUE(Play(r, dir));
    EXPECT_TRUE(up) << "the replay went through a shown interstitial";
    std::optional<Png> png = Png::Read(dir / r.shot);
    ASSERT_TRUE(png);
    EXPECT_TRUE(hw::test::Near(png->At(Px(20), png->height / 2), kBackdrop));
}

TEST_P(AdsOverALevel, TheBannerIsAStripAtTheBottomOverTheLevel) {
    hw::test::ScopedTempDir dir("hw-ads-shot");
    GameRun r{GetParam().w, GetParam().h, 90, Name("banner"), {}};
    ASSERT_TRUE(Play(r, dir));
    std::optional<Png> png = Png::Read(dir / r.shot);
    ASSERT_TRUE(png);
    const int bannerTop = png->height - Px(150);
    EXPECT_TRUE(hw::test::Near(png->At(Px(1000), png->height - 2), kBanner));
    EXPECT_TRUE(hw::test::Near(png->At(Px(1000), bannerTop + Px(12)), kBanner));
    EXPECT_FALSE(hw::test::Near(png->At(Px(1000), bannerTop - Px(20)), kBanner))
        << "the strip is no taller than its height";
}

INSTANTIATE_TEST_SUITE_P(Phones, AdsOverALevel,
                         ::testing::Values(Screen{1080, 1920}, Screen{1080, 2400},
                                           Screen{1440, 2560}),
                         [](const ::testing::TestParamInfo<Screen>& i) {
                             return std::to_string(i.param.w) + "x" + std::to_string(i.param.h);
                         });

}  // namespace
