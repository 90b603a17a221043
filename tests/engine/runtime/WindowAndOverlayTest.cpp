/*
 * Checks two things that need a scene but no assets: the debug outlines of colliders, and the way
 * window events turn into input, focus changes and quitting. Both tests run a scene built in code,
 * with one camera and one box. The overlay test compares screenshot pixels with the debug flag off
 * and on. The window test pushes SDL events from the before-frame hook and looks at their effect
 * in a later frame.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderDevice.h"
#include "engine/runtime/AppFocus.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Input.h"
#include "engine/runtime/RuntimeTestSupport.h"

namespace hw {
namespace {

using test::Png;
using test::ScopedTempDir;

// The colour is captured by value because the returned builder runs later, inside Run, when the
// parameter is gone. The box is 2 by 2 and is not moved from where it is created.
SceneBuilder CameraAndBox(Color background) {
    return [background](Scene& scene, int) {
        Engine& e = Engine::Current();
        e.CreateGameObjectIn(scene, "cam").AddComponent<Camera>()->backgroundColor = background;
        e.CreateGameObjectIn(scene, "box").AddComponent<BoxCollider2D>()->SetSize({2, 2});
        return false;
    };
}

TEST(ColliderOverlayTest, OutlinesShowOnlyWithTheDebugFlag) {
    for (bool debug : {false, true}) {
        ScopedTempDir dir;
        ApplicationOptions o;
        o.headless = true;
        o.frames = 2;
        o.fixedDt = true;
        o.dataDir = dir / "data";
        o.debugColliders = debug;
        o.screenshotPath = (dir / "shot.png").string();
        Application app(o);
        app.SetSceneBuilder(0, "Box", CameraAndBox(Color::Black()));
        ASSERT_EQ(app.Run(), kExitOk);
        auto png = Png::Read(o.screenshotPath);
        ASSERT_TRUE(png.has_value());
        // The 2x2 box's left edge: 1 unit (192 pixels) left of the centre.
        test::Rgba edge = png->At(540 - 192, 960);
        test::Rgba inside = png->At(540, 960);
        // One comparison covers both runs: the pixel must be mostly green with the flag and must
        // not be without it. At 192 pixels per unit the edge is at x 540 - 192 = 348.
        EXPECT_EQ(edge.g > 150 && edge.r < 100, debug)
            << "debug " << debug << ": " << edge.r << "," << edge.g;
        EXPECT_LT(inside.g, 20) << "only the outline is drawn";
    }
}

// A window on whatever video driver SDL has (the dummy one in CI): SDL events become the finger
// and focus notifications.
TEST(WindowInputTest, SdlEventsBecomeTheFingerFocusAndQuit) {
    ScopedTempDir dir;
    ApplicationOptions o;
    // An upper limit that ends the run even if the quit event pushed at frame 7 has no effect.
    o.frames = 30;
    o.fixedDt = true;
    o.dataDir = dir / "data";
    Application app(o);
    app.SetSceneBuilder(0, "Box", CameraAndBox(Color::Black()));
    std::vector<bool> focus;
    AppFocus::Subscribe([&](bool fg) { focus.push_back(fg); });
    // SDL copies the event into its queue, so a local one is enough. A result of 1 means it was
    // queued; 0 would mean an event filter dropped it.
    auto push = [](SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); };
    bool sawTouchPress = false, sawMousePress = false, releasedOnFocusLoss = false;
    // Events pushed in one frame are taken from the queue before the next frame's hook, so each
    // effect is checked one case later than its cause.
    app.SetBeforeFrame([&](Application& a, int frame) {
        SDL_Event e{};
        switch (frame) {
            case 1:  // a touch, and the mouse event SDL synthesises from it
                e.type = SDL_FINGERDOWN;
                e.tfinger.x = 0.5f;
                e.tfinger.y = 0.25f;
                push(e);
                // SDL_Event is a union, so the touch's fields are cleared before the same memory
                // is filled in as a mouse event.
                e = {};
                e.type = SDL_MOUSEBUTTONDOWN;
                // This id marks a mouse event made from a touch. If it were taken as a press of
                // its own, its position of (1, 1) would replace the touch position checked in
                // frame 2.
                e.button.which = SDL_TOUCH_MOUSEID;
                e.button.button = SDL_BUTTON_LEFT;
                e.button.x = 1;
                e.button.y = 1;
                push(e);
                break;
            case 2: {
                // Touches are fractions of the screen; SDL maps them into the drawing area,
                // which may be letterboxed in the window by a pixel or so.
                Vec2 size = a.renderDevice().DrawSize();
                Vec3 p = Input::mousePosition();
                sawTouchPress = Input::GetMouseButtonDown() && std::abs(p.x - size.x * 0.5f) < 4 &&
                                std::abs(p.y - size.y * 0.25f) < 4;
                EXPECT_TRUE(sawTouchPress)
                    << p.x << "," << p.y << " of " << size.x << "x" << size.y;
                e.type = SDL_FINGERUP;
                e.tfinger.x = 0.5f;
                e.tfinger.y = 0.25f;
                push(e);
                break;
            }
            case 3:
                EXPECT_TRUE(Input::GetMouseButtonUp());
                e.type = SDL_MOUSEBUTTONDOWN;
                // An id other than the touch one, so this press counts as a real mouse.
                e.button.which = 0;
                e.button.button = SDL_BUTTON_LEFT;
                e.button.x = 10;
                e.button.y = 10;
                push(e);
                break;
            case 4:
                sawMousePress = Input::GetMouseButtonDown();
                e.type = SDL_WINDOWEVENT;
                e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
                push(e);
                break;
            case 5:
                // No button-up event was pushed after the press of frame 3, so the release seen
                // here can come only from losing the focus.
                releasedOnFocusLoss = Input::GetMouseButtonUp() && !Input::GetMouseButton();
                e.type = SDL_WINDOWEVENT;
                e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
                push(e);
                break;
            case 7:
                e.type = SDL_QUIT;
                push(e);
                break;
            default:
                break;
        }
    });
    ASSERT_EQ(app.Run(), kExitOk);
    EXPECT_TRUE(sawTouchPress);
    EXPECT_TRUE(sawMousePress);
    EXPECT_TRUE(releasedOnFocusLoss)
        << "a press must not stay held while another window has the focus";
    // The application counts as in front at the start, so just the loss and the return are
    // reported.
    EXPECT_EQ((std::vector<bool>{false, true}), focus);
    // Frames 0 to 7 run, which makes 8; the quit pushed in frame 7 stops the run before another is
    // counted.
    EXPECT_EQ(app.framesRun(), 8) << "quit is seen in the frame after it was pushed";
}

}  // namespace
}  // namespace hw
