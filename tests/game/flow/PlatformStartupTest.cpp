// The SDK stand-ins as the app starts them: current for the whole run, their completions
// delivered every frame in the loading scene and in the game scene after it, the events kept in
// the run's data folder, nothing sent anywhere with the shipped settings, and gone with the app.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/runtime/Application.h"
#include "game/ads/FirebaseManager.h"
#include "game/flow/GamePlay.h"
#include "game/startup/GameSetup.h"
#include "game/toolkit/Services.h"
#include "platform/PlatformServices.h"
#include "support/StartupRig.h"
#include "support/ScopedTempDir.h"

namespace fs = std::filesystem;
using hw::platform::PlatformServices;

TEST(PlatformStartup, StandInsServeTheWholeRunAndGoWithTheApp) {
    hw::test::ScopedTempDir tmp("hw-platform-start");
    hw::ApplicationOptions o;
    o.headless = true;
    o.fixedDt = true;
    // A returning player (consent given before): the game scene follows the loading bar.
    o.frames = hw::test::kLoadingFrames + 40;
    o.rasterizeEveryFrame = false;
    o.dataDir = tmp.path();
    hw::test::GiveConsentBefore(tmp.path());
    int now = -1, postedInLoading = -1, ranInLoading = -1, postedInGame = -1, ranInGame = -1;
    bool complete = false;
    {
        hw::Application app(o);
        InstallGame(app);
        app.SetBeforeFrame([&](hw::Application&, int frame) {
            now = frame;
            PlatformServices* s = PlatformServices::current();
            if (s == nullptr) return;
            complete = s->analytics && s->remoteConfig && s->attribution;
            const bool inGame = GamePlay::instance() != nullptr;
            if (!inGame && postedInLoading < 0) {
                postedInLoading = frame;
                s->mainThread.Post([&] { ranInLoading = now; });
            }
            if (inGame && postedInGame < 0) {
                postedInGame = frame;
                s->mainThread.Post([&] { ranInGame = now; });
                VOLQ::FirebaseManager::Append("probe");
            }
        });
        EXPECT_EQ(app.Run(), 0);
        Services::Reset();
    }
    EXPECT_EQ(PlatformServices::current(), nullptr);
    EXPECT_TRUE(complete);
    EXPECT_EQ(ranInLoading, postedInLoading) << "drained in the frame it was posted before";
    ASSERT_GE(postedInGame, 0) << "the game scene never came";
    EXPECT_EQ(ranInGame, postedInGame);

    // The analytics start-up ran during the loading bar and logged first; the game scene's
    // event is in the same log.
    std::ifstream in(tmp / VOLQ::FirebaseManager::kLogFile);
    int probes = 0, lines = 0;
    for (std::string line; std::getline(in, line); ++lines)
        probes += line.find(R"("sdk":"analytics","event":"probe")") != std::string::npos;
    EXPECT_EQ(probes, 1) << lines << " lines";
    EXPECT_FALSE(fs::exists(tmp / "analytics-outbox")) << "no collector is set";
    EXPECT_FALSE(fs::exists(tmp / "attribution-outbox"));
}
