// The UI drawn for real on the headless device: images come out upright and where their
// rects say, over the world.

#include <SDL.h>
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"
#include "engine/ui/UiRenderer.h"

namespace hw::test {
namespace {

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Rgb& c) {
    return os << "(" << c.r << "," << c.g << "," << c.b << ")";
}

class UiPixelTest : public UiFixture {
  protected:
    void SetUp() override {
        UiFixture::SetUp();
        RenderSettings s;
        s.headless = true;
        s.screenWidth = 108;  // a tenth of the reference: canvas scale 0.1
        s.screenHeight = 192;
        ASSERT_TRUE(device.Init(s));
        render = std::make_unique<RenderSystem>(&device, nullptr);
        render->AddOverlay(&ui);
        engine.AddSystem(FramePhase::Render, render.get());
    }
    void TearDown() override {
        engine.RemoveSystem(render.get());
        render.reset();
        device.Shutdown();
        UiFixture::TearDown();
    }
    Rgb Pixel(int x, int y) {
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(device.Surface(), SDL_PIXELFORMAT_RGBA32, 0);
        const auto* p = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch + x * 4;
        Rgb c{p[0], p[1], p[2]};
        SDL_FreeSurface(rgba);
        return c;
    }

    RenderDevice device;
    std::unique_ptr<RenderSystem> render;
    UiRenderer ui{engine, nullptr};
};

TEST_F(UiPixelTest, ImageIsUprightAndPlacedByItsRect) {
    // A 1x2 texture: red on top, blue below.
    SDL_Surface* src = SDL_CreateRGBSurfaceWithFormat(0, 1, 2, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(src, nullptr);
    auto* px = static_cast<Uint32*>(src->pixels);
    px[0] = SDL_MapRGBA(src->format, 255, 0, 0, 255);
    px[src->pitch / 4] = SDL_MapRGBA(src->format, 0, 0, 255, 255);
    Texture tex = Texture::FromSurface(device.Native(), src, "test");
    SDL_FreeSurface(src);

    // Anchored to the top-left corner of the screen, 400x800 canvas units = 40x80 pixels.
    Image* img = ImageAt("Card", {0, 0}, {400, 800});
    auto* rt = img->rectTransform();
    rt->anchorMin = rt->anchorMax = {0, 1};
    rt->pivot = {0, 1};
    img->sprite = Sprite{&tex, {0, 0, 1, 2}, {0.5f, 0.5f}};
    engine.Step(kDt);

    EXPECT_EQ(Pixel(20, 10), (Rgb{255, 0, 0}));  // upper half of the card
    EXPECT_EQ(Pixel(20, 70), (Rgb{0, 0, 255}));  // lower half
    EXPECT_EQ(Pixel(60, 10), (Rgb{0, 0, 0}));    // right of the card: background
    EXPECT_EQ(Pixel(20, 100), (Rgb{0, 0, 0}));   // below it
}

}  // namespace
}  // namespace hw::test
