// The app object in a real headless run: the simulated screen given on the command line decides
// the camera's half-height and the render resolution.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/runtime/Application.h"
#include "game/data/GameManager.h"
#include "game/toolkit/Services.h"
#include "support/ScopedTempDir.h"

namespace {

TEST(GameManagerScreenTest, SimulatedScreenSetsCameraAndResolution) {
    struct Case {
        int w, h;
        float halfHeight;
        int renderHeight;
    };
    // The picture is scaled to a width of 1080 and the half-height is the scaled height over 200.
    // For 720x1280 that gives 1280 * 1080 / 720 = 1920 and 9.6.
    const Case cases[] = {
        {1080, 1920, 9.6f, 1920}, {1080, 2400, 12.0f, 2400}, {720, 1280, 9.6f, 1920}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        hw::test::ScopedTempDir dataDir("hw-gms");
        hw::ApplicationOptions o;
        o.headless = true;
        o.fixedDt = true;
        // Run() returns by itself after two frames.
        o.frames = 2;
        o.dataDir = dataDir.path();
        o.screenWidth = c.w;
        o.screenHeight = c.h;
        hw::Application app(o);
        app.SetOnStart([](hw::Application& a) {
            // The manager works with these statics, so they are set at start, before the scene
            // that creates it is built.
            Services::prefs = &a.preferences();
            GameManager::dataFolder = a.dataFolder().string();
            GameManager::appVersion = "1.0.0";
            return true;
        });
        app.SetSceneBuilder(0, "Loading", [&app](hw::Scene& scene, int) {
            hw::Engine& e = app.engine();
            // The camera is created first, so it already exists when GameManager is added.
            e.CreateGameObjectIn(scene, "Main Camera").AddComponent<hw::Camera>();
            e.CreateGameObjectIn(scene, "GameManager").AddComponent<GameManager>();
            return false;
        });
        float halfHeight = 0;
        // Reads the camera while the run is still going and keeps the last value for the checks
        // after Run().
        app.SetBeforeFrame([&](hw::Application&, int) {
            if (hw::Camera* cam = hw::Camera::main()) halfHeight = cam->orthographicSize;
        });
        EXPECT_EQ(app.Run(), 0);
        EXPECT_NEAR(halfHeight, c.halfHeight, 1e-4);
        EXPECT_EQ(hw::Screen::resolutionWidth(), 1080);
        EXPECT_EQ(hw::Screen::resolutionHeight(), c.renderHeight);
        // The preference pointer leads into app, which is destroyed at the end of this pass.
        // Without both resets the next case would also start from this one's screen.
        Services::Reset();
        hw::Screen::Reset();
    }
}

}  // namespace
