/*
 * Checks that Camera2D's conversions between world and screen agree with each other, with its
 * matrix and with its view rectangle. World y points up while screen y points down from the top
 * edge, so the expected values include a flip. Each test sets the camera's fields and screen size
 * before converting anything. The last one covers zero sizes.
 */
#include "engine/render/Camera2D.h"

#include <gtest/gtest.h>

namespace hw {
namespace {

// The orthographic size is half the visible height: size 5 on 1920 pixels gives 1920 / 10 = 192
// pixels per unit, so world (1, -1) lands at (540 + 192, 960 + 192) = (732, 1152).
struct CameraCase {
    const char* name;
    float size;
    Vec2 position;
    Vec2 screen;
    Vec2 world;
    Vec2 expectedScreen;
};

TEST(Camera2D, WorldToScreenAndBack) {
    const CameraCase cases[] = {
        {"origin at centre", 5, {0, 0}, {1080, 1920}, {0, 0}, {540, 960}},
        {"top edge is y=0", 5, {0, 0}, {1080, 1920}, {0, 5}, {540, 0}},
        {"bottom edge", 5, {0, 0}, {1080, 1920}, {0, -5}, {540, 1920}},
        {"x right, 192 px per unit", 5, {0, 0}, {1080, 1920}, {1, -1}, {732, 1152}},
        {"moved camera", 5, {2, 3}, {1080, 1920}, {2, 3}, {540, 960}},
        {"landscape target", 2, {0, 0}, {800, 400}, {-4, 2}, {0, 0}},
        {"small half-height zooms in", 1, {0, 0}, {100, 200}, {0.5f, 0.5f}, {100, 50}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Camera2D cam;
        cam.orthographicSize = c.size;
        cam.position = c.position;
        cam.SetScreenSize(c.screen.x, c.screen.y);
        Vec2 s = cam.WorldToScreen(c.world);
        EXPECT_NEAR(s.x, c.expectedScreen.x, 1e-3f);
        EXPECT_NEAR(s.y, c.expectedScreen.y, 1e-3f);
        Vec2 back = cam.ScreenToWorld(s);
        EXPECT_NEAR(back.x, c.world.x, 1e-4f);
        EXPECT_NEAR(back.y, c.world.y, 1e-4f);
        // The matrix handed to the renderer agrees with the point conversion.
        Vec2 m = cam.WorldToScreenMatrix().Apply(c.world);
        EXPECT_NEAR(m.x, s.x, 1e-3f);
        EXPECT_NEAR(m.y, s.y, 1e-3f);
    }
}

TEST(Camera2D, ViewRectFollowsAspect) {
    Camera2D cam;
    cam.orthographicSize = 8;
    cam.position = {1, -2};
    cam.SetScreenSize(1080, 1920);
    Rect r = cam.ViewRect();
    EXPECT_FLOAT_EQ(r.h, 16.0f);
    // Width follows from height by the screen's aspect: 16 * 1080 / 1920 = 9 units.
    EXPECT_FLOAT_EQ(r.w, 16.0f * 1080.0f / 1920.0f);
    EXPECT_FLOAT_EQ(r.Center().x, 1.0f);
    EXPECT_FLOAT_EQ(r.Center().y, -2.0f);
    // The view rectangle's corners are the screen's corners.
    Vec2 topLeft = cam.ScreenToWorld({0, 0});
    EXPECT_NEAR(topLeft.x, r.x, 1e-4f);
    // The rectangle's y is its lower edge, here -2 - 8 = -10, so the top is at -10 + 16 = 6.
    EXPECT_NEAR(topLeft.y, r.y + r.h, 1e-4f);
}

// Zero size and zero screen would both put a zero into the scale's division; results need only be
// finite, no particular value is required.
TEST(Camera2D, DegenerateSizesStayFinite) {
    Camera2D cam;
    cam.orthographicSize = 0;
    cam.SetScreenSize(0, 0);
    Vec2 w = cam.ScreenToWorld({10, 10});
    Vec2 s = cam.WorldToScreen({1, 1});
    EXPECT_TRUE(std::isfinite(w.x) && std::isfinite(w.y));
    EXPECT_TRUE(std::isfinite(s.x) && std::isfinite(s.y));
}

}  // namespace
}  // namespace hw
