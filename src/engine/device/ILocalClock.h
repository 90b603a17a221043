#pragma once
// Local calendar date and time of the device (the game counts days in local time). Engine
// and game logic keep using the engine clock for timing; this is only for calendar questions.

#include <cstdint>

namespace hw {

struct LocalDateTime {
    int year = 1970;
    int month = 1;  // 1..12
    int day = 1;    // 1..31
    int hour = 0;   // 0..23
    int minute = 0;
    int second = 0;
    int64_t epochSeconds = 0;  // seconds since 1970-01-01 00:00 UTC
    int utcOffsetSeconds = 0;  // local time minus UTC at that moment

    bool operator==(const LocalDateTime&) const = default;
};

class ILocalClock {
  public:
    virtual ~ILocalClock() = default;
    virtual LocalDateTime Now() const = 0;
};

}  // namespace hw
