#pragma once

#include <cstdint>
#include <string>

#include "game/data/records/LocalClock.h"

/// The slice of the preference store the day counters use (integers and strings by key).
class RetentionStore {
  public:
    virtual ~RetentionStore() = default;
    virtual bool HasKey(const std::string& key) const = 0;
    virtual int32_t GetInt(const std::string& key, int32_t fallback) const = 0;
    virtual void SetInt(const std::string& key, int32_t value) = 0;
    virtual std::string GetString(const std::string& key, const std::string& fallback) const = 0;
    virtual void SetString(const std::string& key, const std::string& value) = 0;
};

/// Day counters for retention, kept in the preference store. Every property reads and writes the
/// store on each access; nothing is cached. Day numbers count whole days since 1 January 2023,
/// 00:00 local time.
class TimeManager {
  public:
    TimeManager(RetentionStore& store, LocalClock clock)
        : store_(store), clock_(std::move(clock)) {}

    /// Whole days from 1 January 2023 00:00 to the given local time, the fraction cut toward zero
    /// (so any moment of 31 December 2022 is day 0 as well).
    static int64_t DayNumber(const LocalDateTime& when);
    /// Milliseconds from 1 January 2023 00:00 to the given local time (negative before it).
    static int64_t SpanMilliseconds(const LocalDateTime& when);

    int64_t today() const { return DayNumber(clock_()); }
    int64_t span() const { return SpanMilliseconds(clock_()); }

    /// A stored day that is not a decimal integer reads as missing (0).
    int64_t firstDayPlayed() const { return ReadDay("first_day_played"); }
    void firstDayPlayed(int64_t day) { store_.SetString("first_day_played", std::to_string(day)); }
    int64_t lastDayPlayed() const { return ReadDay("last_day_played"); }
    void lastDayPlayed(int64_t day) { store_.SetString("last_day_played", std::to_string(day)); }
    int32_t retention() const { return store_.GetInt("retention", 0); }
    void retention(int32_t value) { store_.SetInt("retention", value); }
    int32_t dayPlayed() const { return store_.GetInt("day_played", 0); }
    void dayPlayed(int32_t value) { store_.SetInt("day_played", value); }

    /// Once per start: records the first day, and on the first start of a later day the days since
    /// the first start and the count of days played.
    void CheckRetention();

  private:
    int64_t ReadDay(const std::string& key) const;

    RetentionStore& store_;
    LocalClock clock_;
};
