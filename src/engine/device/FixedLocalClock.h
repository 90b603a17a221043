#pragma once
// A clock that shows a set moment in a fixed UTC offset and moves only when told: tests of
// day counters and reminders use it to cross midnights without waiting.

#include <cstdint>

#include "engine/device/ILocalClock.h"

namespace hw {

class FixedLocalClock : public ILocalClock {
  public:
    explicit FixedLocalClock(int64_t epochSeconds = 0, int utcOffsetSeconds = 0);

    LocalDateTime Now() const override;

    void SetEpoch(int64_t epochSeconds) { epochSeconds_ = epochSeconds; }
    /// Sets the moment from local calendar fields (month 1..12; out-of-range fields roll over).
    void SetLocal(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
    void Advance(int64_t seconds) { epochSeconds_ += seconds; }
    void SetUtcOffset(int seconds) { utcOffsetSeconds_ = seconds; }

    /// Calendar arithmetic shared with tests: seconds since epoch of a UTC date and time.
    static int64_t EpochFromUtc(int year, int month, int day, int hour, int minute, int second);

  private:
    int64_t epochSeconds_;
    int utcOffsetSeconds_;
};

}  // namespace hw
