#pragma once
// Desktop vibration: rumble of the first connected game controller that can rumble. Without
// one the request only leaves a debug log line. Uses SDL's game-controller subsystem, which it
// initialises itself (SDL counts subsystem users, so this is safe beside the engine's own init).

#include <cstdint>

#include "engine/device/IVibration.h"

struct _SDL_GameController;

namespace hw {

class SdlVibration : public IVibration {
  public:
    SdlVibration();
    ~SdlVibration() override;
    SdlVibration(const SdlVibration&) = delete;
    SdlVibration& operator=(const SdlVibration&) = delete;

    void Vibrate(int64_t milliseconds) override;
    bool HasVibrator() const override;

    /// Both rumble motors run at this strength (0..65535).
    static constexpr uint16_t kStrength = 0xC000;

  private:
    _SDL_GameController* FindController() const;

    bool subsystemReady_ = false;
    mutable _SDL_GameController* controller_ = nullptr;
};

}  // namespace hw
