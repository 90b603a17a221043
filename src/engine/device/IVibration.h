#pragma once
// Short haptic feedback (the game asks for 20 ms and 50 ms buzzes while a line is drawn).

#include <cstdint>

namespace hw {

class IVibration {
  public:
    virtual ~IVibration() = default;
    /// Vibrates for `milliseconds`; values <= 0 do nothing.
    virtual void Vibrate(int64_t milliseconds) = 0;
    virtual bool HasVibrator() const = 0;
};

}  // namespace hw
