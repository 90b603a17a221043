#pragma once

#include <functional>

/// A local wall-clock reading. Everything that needs "now" takes a LocalClock so tests can set it.
struct LocalDateTime {
    int year = 2023;
    int month = 1;  // 1..12
    int day = 1;    // 1..31
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
};

using LocalClock = std::function<LocalDateTime()>;

/// The device's local date and time.
LocalDateTime SystemLocalNow();
