// The app object: camera fit from the screen's aspect, the version gift without a save, and a
// second copy of the object giving way to the first.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/prefs/Preferences.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "game/data/GameManager.h"
#include "game/toolkit/Services.h"
#include "support/ScopedTempDir.h"

namespace {

namespace fs = std::filesystem;

class GameManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        prefs_ = std::make_unique<hw::Preferences>(dir_);
        Services::prefs = prefs_.get();
        GameManager::dataFolder = dir_.string();
        GameManager::appVersion = "1.2.0";
        hw::Screen::Reset();
    }
    void TearDown() override {
        Services::Reset();
        hw::Screen::Reset();
        hw::Camera::SetScreenSize({1080, 1920});
    }

    /// One process start: a fresh engine with a camera and the app object.
    struct Start {
        hw::Engine engine;
        hw::Camera* camera = nullptr;
        GameManager* manager = nullptr;
        Start() {
            camera = engine.CreateGameObject("Main Camera").AddComponent<hw::Camera>();
            manager = engine.CreateGameObject("GameManager").AddComponent<GameManager>();
        }
    };

    hw::test::ScopedTempDir tmp_{"hw-gm"};
    const fs::path dir_ = tmp_.path();
    std::unique_ptr<hw::Preferences> prefs_;
};

TEST_F(GameManagerTest, FitsCameraAndRenderResolutionToTheScreen) {
    struct Case {
        int w, h;
        float camRatio, halfHeight;
        int renderHeight;
    };
    const Case cases[] = {
        {1080, 1920, 1.0f, 9.6f, 1920},
        {1080, 2400, 1.25f, 12.0f, 2400},
        {1080, 1620, 27.0f / 32.0f, 8.1f, 1620},
        {720, 1280, 1.0f, 9.6f, 1920},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        hw::Camera::SetScreenSize({float(c.w), float(c.h)});
        Start start;
        EXPECT_FLOAT_EQ(start.manager->camRatio(), c.camRatio);
        EXPECT_NEAR(start.camera->orthographicSize, c.halfHeight, 1e-4);
        EXPECT_EQ(hw::Screen::resolutionWidth(), 1080);
        EXPECT_EQ(hw::Screen::resolutionHeight(), c.renderHeight);
        EXPECT_EQ(hw::Screen::targetFrameRate(), 60);
    }
}

TEST_F(GameManagerTest, VersionGiftOncePerVersionAndNeverSavedByItself) {
    {
        Start first;
        EXPECT_EQ(first.manager->userData().currentCoin, 25);
        EXPECT_EQ(prefs_->GetString("lastversion", ""), "1.2.0");
        EXPECT_FALSE(fs::exists(dir_ / "user_data.vp")) << "the gift alone writes no record";
    }
    {
        Start second;  // same version: nothing granted, and nothing was saved before
        EXPECT_EQ(second.manager->userData().currentCoin, 0);
    }
    {
        GameManager::appVersion = "1.3.0";
        Start updated;
        EXPECT_EQ(updated.manager->userData().currentCoin, 25);
        updated.manager->userData().Save();
        EXPECT_TRUE(fs::exists(dir_ / "user_data.vp"));
    }
    {
        Start again;  // the saved record comes back
        EXPECT_EQ(again.manager->userData().currentCoin, 25);
    }
}

TEST_F(GameManagerTest, SecondCopyDestroysItselfAndChangesNothing) {
    Start start;
    int notified = 0;
    start.manager->onCoinChanged.Add([&] { ++notified; });
    hw::GameObject& dup = start.engine.CreateGameObject("GameManager (2)");
    hw::Handle<hw::GameObject> dupHandle(&dup);
    dup.AddComponent<GameManager>();
    EXPECT_FALSE(dupHandle) << "the later copy is destroyed at once";
    EXPECT_EQ(GameManager::instance(), start.manager);
    EXPECT_EQ(start.manager->userData().currentCoin, 25) << "no second gift";
    EXPECT_EQ(notified, 0);

    start.manager->userData().AddCoin(5, false);
    EXPECT_EQ(notified, 1) << "coin changes reach the subscribers";
}

}  // namespace
