#pragma once
// The screen as game code sees it: its size in pixels, the render resolution the game asks
// for, and the frame rate the loop aims at. The application attaches its render device; with
// none (tests without a device) the values are only stored.

#include "engine/core/Math.h"

namespace hw {

class RenderDevice;

class Screen {
  public:
    /// The real screen (window client area or headless surface) in pixels.
    static int width();
    static int height();

    /// Asks for a drawing resolution. In a window the device's logical size follows; headless
    /// the surface is the screen and only the request is kept. `fullScreen` is recorded for
    /// the phone build; a desktop window stays a window.
    static void SetResolution(int w, int h, bool fullScreen);
    static int resolutionWidth() { return resolutionW_; }
    static int resolutionHeight() { return resolutionH_; }
    static bool fullScreen() { return fullScreen_; }

    /// Frames per second the window loop aims at (headless runs ignore it).
    static int targetFrameRate() { return targetFrameRate_; }
    static void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }

    /// The device whose screen this is (nullptr detaches).
    static void Attach(RenderDevice* device);
    /// Resets the stored values (tests).
    static void Reset();

  private:
    static inline RenderDevice* device_ = nullptr;
    static inline int resolutionW_ = 0;
    static inline int resolutionH_ = 0;
    static inline bool fullScreen_ = false;
    static inline int targetFrameRate_ = 60;
};

}  // namespace hw
