#include "engine/device/SystemLocalClock.h"

#include <ctime>

namespace hw {

LocalDateTime SystemLocalClock::Now() const {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    LocalDateTime t;
    t.year = tm.tm_year + 1900;
    t.month = tm.tm_mon + 1;
    t.day = tm.tm_mday;
    t.hour = tm.tm_hour;
    t.minute = tm.tm_min;
    t.second = tm.tm_sec;  // 60 on a leap second, as the system reports it
    t.epochSeconds = static_cast<int64_t>(now);
    t.utcOffsetSeconds = static_cast<int>(tm.tm_gmtoff);
    return t;
}

}  // namespace hw
