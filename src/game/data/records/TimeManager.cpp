#include "game/data/records/TimeManager.h"

#include <charconv>

namespace {

// Days from 1970-01-01 to a proleptic Gregorian date (H. Hinnant's civil-days algorithm).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

constexpr int64_t kMsPerDay = 86'400'000;

}  // namespace

int64_t TimeManager::SpanMilliseconds(const LocalDateTime& t) {
    // Both ends are local wall-clock readings, so the span is plain calendar arithmetic (a
    // daylight-saving shift in between does not change it).
    int64_t days =
        DaysFromCivil(t.year, static_cast<unsigned>(t.month), static_cast<unsigned>(t.day)) -
        DaysFromCivil(2023, 1, 1);
    int64_t ms = ((int64_t{t.hour} * 60 + t.minute) * 60 + t.second) * 1000 + t.millisecond;
    return days * kMsPerDay + ms;
}

int64_t TimeManager::DayNumber(const LocalDateTime& when) {
    return SpanMilliseconds(when) / kMsPerDay;  // C++ division truncates toward zero
}

int64_t TimeManager::ReadDay(const std::string& key) const {
    std::string text = store_.GetString(key, "");
    int64_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return 0;
    return value;
}

void TimeManager::CheckRetention() {
    if (firstDayPlayed() == 0) {
        firstDayPlayed(today());
        lastDayPlayed(today());
        dayPlayed(1);
        return;
    }
    if (lastDayPlayed() >= today()) return;
    lastDayPlayed(today());
    retention(static_cast<int32_t>(today() - firstDayPlayed()));
    dayPlayed(dayPlayed() + 1);
}
