// Vibration in a browser page: the Vibration API where the browser has it (phone browsers
// mostly do; desktop browsers and some phones do not, and then nothing happens).
#include <emscripten.h>
#include <spdlog/spdlog.h>

#include <algorithm>

#include "engine/device/SdlVibration.h"

namespace hw {

namespace {

EM_JS(int, hw_web_has_vibrator, (), {
    return typeof navigator !== "undefined" && typeof navigator.vibrate === "function" ? 1 : 0;
});

EM_JS(void, hw_web_vibrate, (int ms), {
    try { navigator.vibrate(ms); } catch (e) {}
});

}  // namespace

SdlVibration::SdlVibration() = default;
SdlVibration::~SdlVibration() = default;

void SdlVibration::Vibrate(int64_t milliseconds) {
    if (milliseconds <= 0) return;
    if (!hw_web_has_vibrator()) {
        spdlog::debug("vibration: the browser cannot vibrate ({} ms asked)", milliseconds);
        return;
    }
    // The browser caps a pattern anyway; ten seconds is far beyond any the game asks for.
    hw_web_vibrate(int(std::min<int64_t>(milliseconds, 10000)));
}

bool SdlVibration::HasVibrator() const {
    return hw_web_has_vibrator() != 0;
}

}  // namespace hw
