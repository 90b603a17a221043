/*
 * Turns vibration requests into rumble on a game controller that is looked up on demand. Vibrate
 * and HasVibrator both go through FindController, which keeps the opened handle in controller_, so
 * even the const query may open or close a device. The object holds that handle and its own
 * reference to SDL's controller subsystem until destruction.
 */
#include "engine/device/SdlVibration.h"

#include <algorithm>
#include <limits>

#include <SDL.h>
#include <spdlog/spdlog.h>

namespace hw {

SdlVibration::SdlVibration() {
    subsystemReady_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!subsystemReady_)
        spdlog::info("vibration: no game-controller support ({})", SDL_GetError());
}

SdlVibration::~SdlVibration() {
    // The handle must be closed first, because giving up the last subsystem reference shuts
    // controller support down.
    if (controller_) SDL_GameControllerClose(controller_);
    if (subsystemReady_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// Controllers come and go: keep the open one while it stays attached, otherwise look again.
SDL_GameController* SdlVibration::FindController() const {
    if (!subsystemReady_) return nullptr;
    if (controller_ && SDL_GameControllerGetAttached(controller_) &&
        SDL_GameControllerHasRumble(controller_))
        return controller_;
    if (controller_) {
        SDL_GameControllerClose(controller_);
        controller_ = nullptr;
    }
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (!SDL_IsGameController(i)) continue;
        SDL_GameController* c = SDL_GameControllerOpen(i);
        if (!c) continue;
        if (SDL_GameControllerHasRumble(c)) {
            controller_ = c;
            return c;
        }
        // It was opened only to ask about rumble, so it is released before the next index is
        // tried.
        SDL_GameControllerClose(c);
    }
    return nullptr;
}

bool SdlVibration::HasVibrator() const {
    return FindController() != nullptr;
}

void SdlVibration::Vibrate(int64_t milliseconds) {
    if (milliseconds <= 0) return;
    SDL_GameController* c = FindController();
    if (!c) {
        spdlog::debug("vibrate {} ms (no vibrator)", milliseconds);
        return;
    }
    // SDL takes a 32-bit duration; without the clamp, 4294967296 ms would wrap to 0.
    auto duration =
        static_cast<Uint32>(std::min<int64_t>(milliseconds, std::numeric_limits<Uint32>::max()));
    if (SDL_GameControllerRumble(c, kStrength, kStrength, duration) != 0)
        spdlog::debug("vibrate {} ms failed: {}", milliseconds, SDL_GetError());
}

}  // namespace hw
