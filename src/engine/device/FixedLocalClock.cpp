/*
 * Converts between calendar fields and a stored UTC second count, so time changes only through the
 * setters and Advance. SetLocal goes from local fields to the epoch through EpochFromUtc, and Now
 * makes the reverse trip; the offset is subtracted on the way in and added on the way out.
 */
#include "engine/device/FixedLocalClock.h"

#include <chrono>

namespace hw {

namespace {

constexpr int64_t kSecondsPerDay = 86400;

// Rounds towards negative infinity, where plain division rounds towards zero: -1 / 86400 is 0, but
// this gives -1, the day before the epoch.
int64_t FloorDiv(int64_t a, int64_t b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

}  // namespace

FixedLocalClock::FixedLocalClock(int64_t epochSeconds, int utcOffsetSeconds)
    : epochSeconds_(epochSeconds), utcOffsetSeconds_(utcOffsetSeconds) {}

int64_t FixedLocalClock::EpochFromUtc(int year, int month, int day, int hour, int minute,
                                      int second) {
    using namespace std::chrono;
    // Normalise the month first so e.g. month 13 means January of the next year.
    int64_t m0 = static_cast<int64_t>(month) - 1;
    int64_t y = year + FloorDiv(m0, 12);
    // Month 0 gives m0 = -1 and a floor of -1, so m is 12 in the previous year.
    int64_t m = m0 - FloorDiv(m0, 12) * 12 + 1;
    sys_days first =
        year_month_day{std::chrono::year(static_cast<int>(y)),
                       std::chrono::month(static_cast<unsigned>(m)), std::chrono::day(1)};
    int64_t days = first.time_since_epoch().count() + (day - 1);
    return days * kSecondsPerDay + int64_t{hour} * 3600 + int64_t{minute} * 60 + second;
}

void FixedLocalClock::SetLocal(int year, int month, int day, int hour, int minute, int second) {
    // Uses the offset in force now; a later SetUtcOffset keeps the instant and shifts the
    // displayed time.
    epochSeconds_ = EpochFromUtc(year, month, day, hour, minute, second) - utcOffsetSeconds_;
}

LocalDateTime FixedLocalClock::Now() const {
    using namespace std::chrono;
    const int64_t local = epochSeconds_ + utcOffsetSeconds_;
    const int64_t days = FloorDiv(local, kSecondsPerDay);
    // Stays within 0..86399 even before 1970: local = -1 gives day -1 and second 86399, shown as
    // 23:59:59.
    const int64_t secOfDay = local - days * kSecondsPerDay;
    year_month_day ymd{sys_days{std::chrono::days{days}}};
    LocalDateTime t;
    t.year = static_cast<int>(ymd.year());
    t.month = static_cast<int>(static_cast<unsigned>(ymd.month()));
    t.day = static_cast<int>(static_cast<unsigned>(ymd.day()));
    t.hour = static_cast<int>(secOfDay / 3600);
    t.minute = static_cast<int>(secOfDay / 60 % 60);
    t.second = static_cast<int>(secOfDay % 60);
    t.epochSeconds = epochSeconds_;
    t.utcOffsetSeconds = utcOffsetSeconds_;
    return t;
}

}  // namespace hw
