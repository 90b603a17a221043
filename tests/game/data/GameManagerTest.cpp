// The app object: camera fit from the screen's aspect, the version gift saved before the version
// is marked seen, and a second copy of the object giving way to the first.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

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
        GameManager::recordReading = {};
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

    static std::string ReadFile(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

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

// The gift is saved before the version is marked seen: quitting on the home screen right after
// an update keeps it.
TEST_F(GameManagerTest, VersionGiftIsSavedBeforeTheVersionIsMarkedSeen) {
    {
        Start first;
        EXPECT_EQ(first.manager->userData().currentCoin, 25);
        EXPECT_EQ(prefs_->GetString("lastversion", ""), "1.2.0");
        EXPECT_TRUE(fs::exists(dir_ / "user_data.vp")) << "the gift is saved at once";
    }
    {
        Start second;  // same version: the saved gift comes back, nothing more is granted
        EXPECT_EQ(second.manager->userData().currentCoin, 25);
    }
    {
        GameManager::appVersion = "1.3.0";
        Start updated;
        EXPECT_EQ(updated.manager->userData().currentCoin, 50);
    }
    {
        Start again;
        EXPECT_EQ(again.manager->userData().currentCoin, 50);
        EXPECT_EQ(prefs_->GetString("lastversion", ""), "1.3.0");
    }
}

// A save that cannot be read at start is kept: the run plays on a fresh record in memory and
// writes neither the record nor the version, so a later start that reads it loses nothing and
// still gets the gift.
TEST_F(GameManagerTest, UnreadableRecordWritesNeitherTheGiftNorTheVersion) {
    {
        GameManager::appVersion = "1.1.0";
        Start earlier;
        earlier.manager->userData().currentLevelId = 42;
        earlier.manager->userData().currentCoin = 999;
        earlier.manager->userData().Save();
    }
    const std::string stored = ReadFile(dir_ / "user_data.vp");
    GameManager::appVersion = "1.2.0";
    int attempts = 0;
    GameManager::recordReading.wait = [](std::chrono::milliseconds) {};
    GameManager::recordReading.read = [&](const std::string& path, uintmax_t max) {
        if (path.find("user_data") == std::string::npos) return ReadRecordFile(path, max);
        ++attempts;
        RecordFileRead failed;
        failed.status = RecordFileRead::Status::Failed;
        failed.reason = "cannot open it: Too many open files";
        return failed;
    };
    {
        Start unreadable;
        EXPECT_GT(attempts, 1) << "tried again before giving up";
        EXPECT_EQ(unreadable.manager->userData().currentLevelId, 0);
        unreadable.manager->userData().FinishCurrentLevel();  // a saving operation
        EXPECT_EQ(ReadFile(dir_ / "user_data.vp"), stored);
        EXPECT_EQ(prefs_->GetString("lastversion", ""), "1.1.0");
    }
    GameManager::recordReading = {};
    {
        Start readable;
        EXPECT_EQ(readable.manager->userData().currentLevelId, 42);
        EXPECT_EQ(readable.manager->userData().currentCoin, 999 + 25);
        EXPECT_EQ(prefs_->GetString("lastversion", ""), "1.2.0");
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
