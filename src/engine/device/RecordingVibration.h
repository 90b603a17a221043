#pragma once
// Vibration stand-in for tests and headless runs: remembers every request instead of buzzing.

#include <cstdint>
#include <vector>

#include "engine/device/IVibration.h"

namespace hw {

class RecordingVibration : public IVibration {
  public:
    explicit RecordingVibration(bool hasVibrator = true) : hasVibrator_(hasVibrator) {}

    void Vibrate(int64_t milliseconds) override {
        if (milliseconds > 0) requests_.push_back(milliseconds);
    }
    bool HasVibrator() const override { return hasVibrator_; }

    /// Durations asked for, in order (requests <= 0 are ignored, as on a device).
    const std::vector<int64_t>& requests() const { return requests_; }
    void Clear() { requests_.clear(); }

  private:
    bool hasVibrator_;
    std::vector<int64_t> requests_;
};

}  // namespace hw
