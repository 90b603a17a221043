/*
 * Gives render tests a headless device, a camera that matches its screen, and a way to read drawn
 * pixels. A test draws a frame, calls Shoot to pass it through a PNG file into shot_, and then
 * compares colours with Pixel or WorldPixel. Shoot must come first, and again after each new
 * frame, because the lookups read the last stored picture.
 */
#pragma once
// A headless device with a small screen and a temporary folder for screenshots.

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/render/Camera2D.h"
#include "engine/render/RenderDevice.h"
#include "support/ScopedTempDir.h"

namespace hw::test {

struct Rgba {
    int r, g, b, a;
    bool operator==(const Rgba&) const = default;
};
// GoogleTest prints a failed colour comparison through this operator.
inline std::ostream& operator<<(std::ostream& os, const Rgba& c) {
    return os << "(" << c.r << "," << c.g << "," << c.b << "," << c.a << ")";
}

class RenderFixture : public ::testing::Test {
  protected:
    static constexpr int kW = 200, kH = 400;  // camera half-height 5: 40 px per unit

    void SetUp() override {
        RenderSettings s;
        s.headless = true;
        s.screenWidth = kW;
        s.screenHeight = kH;
        ASSERT_TRUE(device_.Init(s));
        camera_.orthographicSize = 5;
        camera_.SetScreenSize(kW, kH);
    }
    void TearDown() override {
        if (shot_) SDL_FreeSurface(shot_);
        device_.Shutdown();
    }

    std::string Path(const std::string& name) const {
        return (dir_ / name).string();
    }

    /// Saves the frame as PNG and loads it back, the way a test script would see it.
    void Shoot() {
        std::string path = Path("shot.png");
        ASSERT_TRUE(device_.SaveScreenshot(path));
        SDL_Surface* loaded = IMG_Load(path.c_str());
        ASSERT_NE(loaded, nullptr) << IMG_GetError();
        // The old picture is released here, so a test can shoot any number of times.
        if (shot_) SDL_FreeSurface(shot_);
        shot_ = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
        ASSERT_NE(shot_, nullptr);
        ASSERT_EQ(shot_->w, kW);
        ASSERT_EQ(shot_->h, kH);
    }
    // Does no bounds check: x must be in 0..kW-1 and y in 0..kH-1.
    Rgba Pixel(int x, int y) const {
        const auto* p = static_cast<const Uint8*>(shot_->pixels) + y * shot_->pitch + x * 4;
        return {p[0], p[1], p[2], p[3]};
    }
    // World y points up and pixel y down: (0,0) becomes (100,200) and (1,1) becomes (140,160).
    Rgba WorldPixel(Vec2 world) const {
        Vec2 s = camera_.WorldToScreen(world);
        return Pixel(static_cast<int>(s.x), static_cast<int>(s.y));
    }

    hw::test::ScopedTempDir dir_{"hw-render"};
    RenderDevice device_;
    Camera2D camera_;
    SDL_Surface* shot_ = nullptr;
};

}  // namespace hw::test
