// The game in a browser page. The page (src/platform/web/shell) has mounted the data folder
// from the browser's storage before main runs; main builds the application, starts it, and
// hands the frames to the browser, which calls back once per display frame. The application
// lives on after main returns, until the run ends.
#include <emscripten.h>
#include <emscripten/html5.h>
#include <SDL.h>
#include <spdlog/sinks/base_sink.h>
#include <spdlog/spdlog.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderDevice.h"
#include "engine/runtime/Application.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/data/GameManager.h"
#include "game/startup/GameSetup.h"
#include "game/toolkit/Services.h"

namespace {

// The log goes to the browser's console at its level (errors as console errors, so a test or
// a developer sees them), and never into the saved data folder.
class ConsoleSink : public spdlog::sinks::base_sink<std::mutex> {
  protected:
    void sink_it_(const spdlog::details::log_msg& msg) override {
        spdlog::memory_buf_t text;
        formatter_->format(msg, text);
        std::string line(text.data(), text.size());
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
        int flags = EM_LOG_CONSOLE;
        if (msg.level >= spdlog::level::err)
            flags |= EM_LOG_ERROR;
        else if (msg.level == spdlog::level::warn)
            flags |= EM_LOG_WARN;
        emscripten_log(flags, "%s", line.c_str());
    }
    void flush_() override {}
};

std::unique_ptr<hw::Application> app;
int cssWidth = 0, cssHeight = 0;

// The canvas fills the page (its style says so); the drawing follows the canvas's size in the
// page, so any phone aspect fills the screen without bands, and rotation or a resize redraws
// at the new shape. SDL sizes the canvas's pixels to the screen's density.
void FitCanvas(bool force) {
    double w = 0, h = 0;
    emscripten_get_element_css_size("#canvas", &w, &h);
    const int cw = std::max(1, int(std::lround(w))), ch = std::max(1, int(std::lround(h)));
    if (!force && cw == cssWidth && ch == cssHeight) return;
    cssWidth = cw;
    cssHeight = ch;
    hw::RenderDevice& device = app->renderDevice();
    if (SDL_Window* window = device.Window()) SDL_SetWindowSize(window, cw, ch);
    const int logicalW = int(device.DrawSize().x);
    device.SetLogicalSize(logicalW, std::max(1, int(std::lround(double(logicalW) * ch / cw))));
    hw::Camera::SetScreenSize(device.DrawSize());
    if (!force)
        if (GameManager* gm = app->engine().FindObjectOfType<GameManager>()) gm->FitCameraToScreen();
}

// The game follows one finger: the first one down, until it lifts. Other fingers touching the
// screen meanwhile are dropped before the engine sees them.
SDL_FingerID primaryFinger = 0;
bool fingerDown = false;

int FirstFingerOnly(void*, SDL_Event* e) {
    switch (e->type) {
        case SDL_FINGERDOWN:
            if (fingerDown) return 0;
            fingerDown = true;
            primaryFinger = e->tfinger.fingerId;
            return 1;
        case SDL_FINGERMOTION:
            return fingerDown && e->tfinger.fingerId == primaryFinger;
        case SDL_FINGERUP:
            if (!fingerDown || e->tfinger.fingerId != primaryFinger) return 0;
            fingerDown = false;
            return 1;
        default:
            return 1;
    }
}

void Tick() {
    FitCanvas(false);
    const bool more = app->Frame();
    if (app->framesRun() == 1)
        EM_ASM({ if (Module.hwFirstFrame) Module.hwFirstFrame(); });
    if (more) return;
    emscripten_cancel_main_loop();
    const int status = app->End();
    app.reset();
    Services::Reset();
    spdlog::info("the game ended with status {}", status);
}

}  // namespace

extern "C" {

// Test and page hooks (exported; see src/platform/web/shell/page.js).

/// The screen rectangle of the first active object named `name`, in page pixels (left, top,
/// width, height into out[0..3]); 0 when no such object is shown or it is not a UI element.
EMSCRIPTEN_KEEPALIVE int hw_web_object_rect(const char* name, float* out) {
    if (!app || name == nullptr) return 0;
    hw::GameObject* go = app->engine().Find(name);
    if (go == nullptr || !go->activeInHierarchy()) return 0;
    auto* rt = go->GetComponent<hw::RectTransform>();
    if (rt == nullptr) return 0;
    const hw::Rect r = rt->rect();
    const hw::Vec2 draw = app->renderDevice().DrawSize();
    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
    const hw::Vec2 corners[] = {{r.x, r.y}, {r.x + r.w, r.y}, {r.x, r.y + r.h}, {r.x + r.w, r.y + r.h}};
    for (hw::Vec2 c : corners) {
        hw::Vec2 s;
        if (!rt->LocalToScreenPoint(c, s)) return 0;
        minX = std::min(minX, s.x);
        maxX = std::max(maxX, s.x);
        minY = std::min(minY, s.y);
        maxY = std::max(maxY, s.y);
    }
    const float kx = float(cssWidth) / draw.x, ky = float(cssHeight) / draw.y;
    out[0] = minX * kx;
    out[1] = minY * ky;
    out[2] = (maxX - minX) * kx;
    out[3] = (maxY - minY) * ky;
    return 1;
}

/// A world point through the main camera, in page pixels; 0 without a camera.
EMSCRIPTEN_KEEPALIVE int hw_web_world_to_page(float x, float y, float* out) {
    if (!app) return 0;
    hw::Camera* cam = hw::Camera::main();
    if (cam == nullptr) return 0;
    const hw::Vec3 s = cam->WorldToScreenPoint({x, y, 0});
    const hw::Vec2 draw = app->renderDevice().DrawSize();
    out[0] = s.x * float(cssWidth) / draw.x;
    out[1] = s.y * float(cssHeight) / draw.y;
    return 1;
}

/// The text of the first active object named `name` that shows text, or "" (valid until the
/// next call).
EMSCRIPTEN_KEEPALIVE const char* hw_web_object_text(const char* name) {
    static std::string text;
    text.clear();
    if (!app || name == nullptr) return text.c_str();
    hw::GameObject* go = app->engine().Find(name);
    if (go == nullptr || !go->activeInHierarchy()) return text.c_str();
    if (auto* t = go->GetComponentInChildren<hw::Text>()) text = t->text;
    return text.c_str();
}

/// Frames run so far (-1 before the start or after the end).
EMSCRIPTEN_KEEPALIVE int hw_web_frames() {
    return app ? app->framesRun() : -1;
}

/// The page calls this once when the browser refuses to keep the data folder: the game plays
/// on, with its progress kept for this visit only.
EMSCRIPTEN_KEEPALIVE void hw_web_storage_failed(const char* why) {
    spdlog::warn("storage: the browser refuses to keep saved games ({}); progress is kept until "
                 "the page closes",
                 why ? why : "no reason given");
}

}  // extern "C"

int main() {
    auto sink = std::make_shared<ConsoleSink>();
    sink->set_pattern("[%l] %v");
    spdlog::set_default_logger(std::make_shared<spdlog::logger>("homeward", sink));

    hw::ApplicationOptions options;
    options.dataDir = "/data";
    options.assetsDir = "/assets";
    options.generatedDir = "/generated";
    options.logFile = false;
    double w = 0, h = 0;
    emscripten_get_element_css_size("#canvas", &w, &h);
    options.screenWidth = std::max(1, int(std::lround(w)));
    options.screenHeight = std::max(1, int(std::lround(h)));

    app = std::make_unique<hw::Application>(options);
    GameInstallOptions game;
    // The page has copied platform.json from beside it (page.js); else the packaged settings.
    std::error_code ec;
    game.platformSettings = std::filesystem::exists("/config/platform.json", ec)
                                ? "/config/platform.json"
                                : "/assets/config/platform.web.json";
    InstallGame(*app, game);
    if (!app->Start()) {
        app.reset();
        EM_ASM({ if (Module.hwStartFailed) Module.hwStartFailed(); });
        return 1;
    }
    FitCanvas(true);
    SDL_SetEventFilter(&FirstFingerOnly, nullptr);
    emscripten_set_main_loop(Tick, 0, false);
    return 0;
}
