#pragma once
// The SDL side of drawing: a portrait window with a hardware renderer (software when
// there is none), or, headless, a software renderer drawing into a memory surface
// of the simulated screen size, so screenshots work without a display.

#include <string>

#include "engine/core/Math.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;

namespace hw {

struct RenderSettings {
    bool headless = false;
    /// Headless: the surface size. Window: the wanted window size, shrunk to fit the display.
    int screenWidth = 1080;
    int screenHeight = 1920;
    /// Drawing coordinates in a window; 0 height follows the window's aspect.
    int logicalWidth = 1080;
    int logicalHeight = 0;
    std::string title = "Homeward";
    bool vsync = true;
};

class RenderDevice {
  public:
    RenderDevice() = default;
    ~RenderDevice();
    RenderDevice(const RenderDevice&) = delete;
    RenderDevice& operator=(const RenderDevice&) = delete;

    /// Opens the window or the offscreen surface; false (logged) when that fails.
    bool Init(const RenderSettings& settings);
    void Shutdown();

    /// Changes the drawing coordinate size of a window (the game fits it to the
    /// screen); headless the surface size is the drawing size and this is ignored.
    bool SetLogicalSize(int width, int height);

    /// Size of the drawing coordinates in pixels: logical size in a window, the
    /// surface size headless.
    Vec2 DrawSize() const;
    /// The real screen (window client or surface) size in pixels.
    Vec2 ScreenSize() const;

    void BeginFrame(Color clear);
    /// Headless: finishes the frame's drawing into the surface. Window: presents it.
    void EndFrame();
    /// Writes what has been drawn as a PNG. Headless it may be called at any time
    /// after EndFrame (the surface keeps the last frame); in a window, call it before
    /// EndFrame, since a presented back buffer is undefined.
    bool SaveScreenshot(const std::string& path);

    bool IsHeadless() const { return headless_; }
    bool IsOpen() const { return renderer_ != nullptr; }
    SDL_Renderer* Native() const { return renderer_; }
    SDL_Window* Window() const { return window_; }
    SDL_Surface* Surface() const { return surface_; }

  private:
    bool InitHeadless(const RenderSettings& settings);
    bool InitWindow(const RenderSettings& settings);

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* surface_ = nullptr;
    bool headless_ = false;
    bool videoInit_ = false;
    bool imageInit_ = false;
    int logicalW_ = 0, logicalH_ = 0;
};

}  // namespace hw
