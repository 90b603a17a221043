/*
 * Checks RenderDevice on its two paths, headless and with a window. The window test draws a half
 * red, half blue frame in logical coordinates, saves it as PNG and loads the file again to compare
 * pixels in screen coordinates.
 */
#include "engine/render/RenderDevice.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>

#include "engine/render/Renderer.h"
#include "support/ScopedTempDir.h"

namespace hw {
namespace {

TEST(RenderDevice, HeadlessDefaultsToThePortraitScreen) {
    RenderDevice device;
    RenderSettings s;
    s.headless = true;
    ASSERT_TRUE(device.Init(s));
    EXPECT_EQ(device.DrawSize(), (Vec2{1080, 1920}));
    EXPECT_EQ(device.ScreenSize(), (Vec2{1080, 1920}));
    EXPECT_EQ(device.Window(), nullptr);
}

// The dummy video driver gives a real window without a display, so the window path
// (logical size, reading pixels back for a screenshot) runs here too.
TEST(RenderDevice, WindowScreenshotReadsTheBackBuffer) {
    // Has to run before Init, when SDL chooses its video driver. The final 0 keeps a value already
    // set in the environment.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    hw::test::ScopedTempDir dir("hw-render");
    {
        RenderDevice device;
        RenderSettings s;
        s.screenWidth = 270;
        s.screenHeight = 480;
        s.logicalWidth = 1080;
        s.vsync = false;
        ASSERT_TRUE(device.Init(s));
        ASSERT_NE(device.Window(), nullptr);
        // 1080 * 480 / 270 = 1920.
        EXPECT_EQ(device.DrawSize(), (Vec2{1080, 1920})) << "height follows the window's aspect";

        Renderer renderer(device.Native(), nullptr);
        DrawList ui(false);
        // Left half of the logical screen red.
        ui.AddQuad(nullptr, {}, Mat2D{}, {540, 1920}, {0, 1}, Color(1, 0, 0, 1), {});
        device.BeginFrame(Color(0, 0, 1, 1));
        renderer.Draw(ui, Mat2D{});
        std::string path = (dir / "window.png").string();
        // The back buffer is read before EndFrame, as SDL does not keep its contents defined once
        // a frame has been presented.
        ASSERT_TRUE(device.SaveScreenshot(path));
        device.EndFrame();

        SDL_Surface* loaded = IMG_Load(path.c_str());
        ASSERT_NE(loaded, nullptr);
        // The loaded PNG may have another pixel layout; converting fixes the bytes as R, G, B, A
        // for the lookup below.
        SDL_Surface* shot = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
        Vec2 screen = device.ScreenSize();
        ASSERT_EQ(shot->w, static_cast<int>(screen.x));
        auto px = [&](int x, int y) {
            const auto* p = static_cast<const Uint8*>(shot->pixels) + y * shot->pitch + x * 4;
            return std::array<int, 3>{p[0], p[1], p[2]};
        };
        // The samples sit in the middle of each half, far from the colour border, so scaling from
        // logical to screen size cannot blur them.
        EXPECT_EQ(px(shot->w / 4, shot->h / 2), (std::array<int, 3>{255, 0, 0}));
        EXPECT_EQ(px(shot->w * 3 / 4, shot->h / 2), (std::array<int, 3>{0, 0, 255}));
        SDL_FreeSurface(shot);
    }
}

}  // namespace
}  // namespace hw
