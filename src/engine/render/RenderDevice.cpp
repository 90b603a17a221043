/*
 * Owns the SDL objects behind drawing and gives the rest of the engine one renderer to use,
 * whether it targets a window or a memory surface. Init releases any earlier state, picks one of
 * the two set-up paths, and on failure unwinds through the same Shutdown that the destructor uses.
 * A frame runs from BeginFrame, through drawing on the native renderer, to EndFrame; the frame
 * calls do nothing without a renderer. The headless flag decides which path is taken for flushing,
 * presenting and reading pixels back.
 */
#include "engine/render/RenderDevice.h"

#include <SDL.h>
#include <SDL_image.h>
#include <spdlog/spdlog.h>

#include <algorithm>

namespace hw {

RenderDevice::~RenderDevice() {
    Shutdown();
}

bool RenderDevice::Init(const RenderSettings& settings) {
    Shutdown();
    // IMG_Init returns the formats that are ready, so the PNG bit is tested. Failure is only a
    // warning: the device still opens, and the flag just keeps Shutdown from calling IMG_Quit
    // without a matching init.
    if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0)
        spdlog::warn("render: IMG_Init(PNG) failed: {}", IMG_GetError());
    else
        imageInit_ = true;
    headless_ = settings.headless;
    bool ok = headless_ ? InitHeadless(settings) : InitWindow(settings);
    // The set-up functions return early and leave whatever they have created in the members, so
    // this one call cleans up after a failure at any step.
    if (!ok) Shutdown();
    return ok;
}

bool RenderDevice::InitHeadless(const RenderSettings& settings) {
    // Sizes below 1 are raised to 1, since a surface with no area could not be drawn into.
    int w = std::max(1, settings.screenWidth), h = std::max(1, settings.screenHeight);
    // No video subsystem: the software renderer draws straight into this surface.
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface_) {
        spdlog::error("render: SDL_CreateRGBSurfaceWithFormat({}x{}) failed: {}", w, h,
                      SDL_GetError());
        return false;
    }
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer_) {
        spdlog::error("render: SDL_CreateSoftwareRenderer failed: {}", SDL_GetError());
        return false;
    }
    if (SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND) != 0)
        spdlog::warn("render: SDL_SetRenderDrawBlendMode failed: {}", SDL_GetError());
    // Set directly here, because SetLogicalSize changes nothing on a headless device.
    logicalW_ = w;
    logicalH_ = h;
    spdlog::info("render: headless {}x{}", w, h);
    return true;
}

bool RenderDevice::InitWindow(const RenderSettings& settings) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        spdlog::error("render: SDL_InitSubSystem(VIDEO) failed: {}", SDL_GetError());
        return false;
    }
    // Recorded at once, so that a failure further down still makes Shutdown quit the subsystem.
    videoInit_ = true;
    int w = std::max(1, settings.screenWidth), h = std::max(1, settings.screenHeight);
    // A 1080x1920 portrait window does not fit most desktop displays: shrink it,
    // keeping the aspect, to 90% of the usable area.
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
        // One factor for both axes keeps the aspect, and the 1.0 cap means a window is never
        // enlarged. For 1080x1920 on a usable area of 1920x1040 the ratios are 1.6 and 0.4875, so
        // the window becomes about 526x936.
        float scale = std::min({1.0f, 0.9f * usable.w / w, 0.9f * usable.h / h});
        w = std::max(1, static_cast<int>(w * scale));
        h = std::max(1, static_cast<int>(h * scale));
    } else {
        spdlog::warn("render: SDL_GetDisplayUsableBounds failed: {}", SDL_GetError());
    }
    window_ =
        SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w,
                         h, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        spdlog::error("render: SDL_CreateWindow failed: {}", SDL_GetError());
        return false;
    }
    Uint32 vsync = settings.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
    // Index -1 lets SDL take the first driver that supports the requested flags. If there is none,
    // the software attempt below runs without the vsync flag.
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | vsync);
    if (!renderer_) {
        spdlog::warn("render: no hardware renderer ({}); using the software one", SDL_GetError());
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!renderer_) {
        spdlog::error("render: SDL_CreateRenderer failed: {}", SDL_GetError());
        return false;
    }
    if (SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND) != 0)
        spdlog::warn("render: SDL_SetRenderDrawBlendMode failed: {}", SDL_GetError());
    int lw = std::max(1, settings.logicalWidth);
    // A height of 0 or less is derived from the window as already shrunk, in integer arithmetic:
    // logical width 1080 in a 526x936 window gives 1080 * 936 / 526 = 1921.
    int lh = settings.logicalHeight > 0 ? settings.logicalHeight : std::max(1, lw * h / w);
    if (!SetLogicalSize(lw, lh)) return false;
    spdlog::info("render: window {}x{}, drawing at {}x{}", w, h, lw, lh);
    return true;
}

bool RenderDevice::SetLogicalSize(int width, int height) {
    // Returning the flag covers both cases: a headless device reports success with its size
    // unchanged, while a windowed one reaches this only when it has no renderer, which is a
    // failure.
    if (!renderer_ || headless_) return headless_;
    if (width <= 0 || height <= 0) return false;
    if (SDL_RenderSetLogicalSize(renderer_, width, height) != 0) {
        spdlog::error("render: SDL_RenderSetLogicalSize({}x{}) failed: {}", width, height,
                      SDL_GetError());
        return false;
    }
    // Stored only after SDL has accepted the size, so DrawSize keeps reporting the previous one
    // after a failure.
    logicalW_ = width;
    logicalH_ = height;
    return true;
}

// The renderer goes first because it draws into the surface or window released after it, and the
// subsystems go last. Each member is reset once released, so a repeated call, such as Init
// followed by the destructor, finds nothing to release twice.
void RenderDevice::Shutdown() {
    if (renderer_) SDL_DestroyRenderer(renderer_);
    renderer_ = nullptr;
    if (surface_) SDL_FreeSurface(surface_);
    surface_ = nullptr;
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    if (videoInit_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    videoInit_ = false;
    if (imageInit_) IMG_Quit();
    imageInit_ = false;
}

Vec2 RenderDevice::DrawSize() const {
    return {static_cast<float>(logicalW_), static_cast<float>(logicalH_)};
}

Vec2 RenderDevice::ScreenSize() const {
    // A surface exists only when headless. With neither a surface nor a window the result is 0x0.
    if (surface_) return {static_cast<float>(surface_->w), static_cast<float>(surface_->h)};
    int w = 0, h = 0;
    if (window_) SDL_GetWindowSize(window_, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

void RenderDevice::BeginFrame(Color clear) {
    if (!renderer_) return;
    // Clamps, then rounds to the nearest byte: 0.5 becomes 128, and 1.0 gives 255.5, which
    // truncates to 255.
    auto to8 = [](float v) { return static_cast<Uint8>(Clamp01(v) * 255.0f + 0.5f); };
    if (SDL_SetRenderDrawColor(renderer_, to8(clear.r), to8(clear.g), to8(clear.b), to8(clear.a)) !=
            0 ||
        SDL_RenderClear(renderer_) != 0)
        spdlog::error("render: clearing the frame failed: {}", SDL_GetError());
}

void RenderDevice::EndFrame() {
    if (!renderer_) return;
    if (headless_) {
        // SDL may queue draw commands; flushing runs them, so the surface holds the finished frame
        // for whoever reads it next.
        if (SDL_RenderFlush(renderer_) != 0)
            spdlog::error("render: SDL_RenderFlush failed: {}", SDL_GetError());
    } else {
        SDL_RenderPresent(renderer_);
    }
}

bool RenderDevice::SaveScreenshot(const std::string& path) {
    if (!renderer_) {
        spdlog::error("render: screenshot '{}': no renderer", path);
        return false;
    }
    if (headless_) {
        // Covers a screenshot taken before EndFrame, when commands may still be queued. A failed
        // flush is logged and the surface is saved as it stands.
        if (SDL_RenderFlush(renderer_) != 0)
            spdlog::error("render: SDL_RenderFlush failed: {}", SDL_GetError());
        if (IMG_SavePNG(surface_, path.c_str()) != 0) {
            spdlog::error("render: screenshot '{}': IMG_SavePNG failed: {}", path, IMG_GetError());
            return false;
        }
        return true;
    }
    // The output size is in real pixels, so it can differ from both the logical size and, on a
    // high-DPI display, the window size.
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0) {
        spdlog::error("render: screenshot: SDL_GetRendererOutputSize failed: {}", SDL_GetError());
        return false;
    }
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!shot) {
        spdlog::error("render: screenshot: SDL_CreateRGBSurfaceWithFormat failed: {}",
                      SDL_GetError());
        return false;
    }
    // Reading the whole output needs the logical scaling off for the call.
    int lw = 0, lh = 0;
    SDL_RenderGetLogicalSize(renderer_, &lw, &lh);
    if (SDL_RenderSetLogicalSize(renderer_, 0, 0) != 0)
        spdlog::warn("render: screenshot: SDL_RenderSetLogicalSize failed: {}", SDL_GetError());
    // The null rectangle asks for the whole output. The surface's own pitch is passed because its
    // rows may be padded.
    bool ok = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, shot->pixels,
                                   shot->pitch) == 0;
    if (!ok) spdlog::error("render: screenshot: SDL_RenderReadPixels failed: {}", SDL_GetError());
    // Runs even when the read failed, otherwise later frames would be drawn unscaled. A saved size
    // of 0 means no logical size was set, so there is nothing to restore.
    if (lw > 0 && lh > 0 && SDL_RenderSetLogicalSize(renderer_, lw, lh) != 0)
        spdlog::error("render: screenshot: restoring the logical size failed: {}", SDL_GetError());
    if (ok && IMG_SavePNG(shot, path.c_str()) != 0) {
        spdlog::error("render: screenshot '{}': IMG_SavePNG failed: {}", path, IMG_GetError());
        ok = false;
    }
    SDL_FreeSurface(shot);
    return ok;
}

}  // namespace hw
