#pragma once
// The finger, as game code reads it: one pointer (the mouse on the desktop, the first touch
// on a phone) in screen pixels of the drawing size (origin top-left, y down). The app feeds
// the samples of each frame before the frame runs; "down"/"up" are true for exactly the frame
// in which the press or release was fed, so a press and release inside one frame are both
// seen (in that order) and a click is never lost.

#include "engine/core/Math.h"

namespace hw {

class Input {
  public:
    /// Held now.
    static bool GetMouseButton(int button = 0) { return button == 0 && state_.held; }
    /// Pressed in this frame.
    static bool GetMouseButtonDown(int button = 0) { return button == 0 && state_.pressed; }
    /// Released in this frame.
    static bool GetMouseButtonUp(int button = 0) { return button == 0 && state_.released; }
    /// Last known position (z is 0).
    static Vec3 mousePosition() { return {state_.position.x, state_.position.y, 0}; }
    /// 1 while the finger is down, else 0.
    static int touchCount() { return state_.held ? 1 : 0; }

    // ---- feeding (the app, or a script runner) -------------------------------------------
    /// Starts a frame's samples: clears the per-frame flags.
    static void BeginFrame();
    static void FeedMove(Vec2 position);
    static void FeedPress(Vec2 position);
    static void FeedRelease(Vec2 position);
    /// Forgets everything (between tests, or when the window loses focus mid-press).
    static void Reset();

  private:
    struct State {
        Vec2 position;
        bool held = false, pressed = false, released = false;
    };
    static State state_;
};

inline Input::State Input::state_{};

}  // namespace hw
