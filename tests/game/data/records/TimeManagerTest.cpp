/*
 * Exercises the day arithmetic and the play-day bookkeeping of TimeManager against an in-memory
 * store and a clock the test controls. The bookkeeping tests set the clock, call CheckRetention,
 * then compare the manager's getters with the raw text left in the store. Day numbers count from 1
 * January 2023 as day 0 and are stored as decimal strings, so unreadable text and a stored zero
 * are cases of their own.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "game/data/records/TimeManager.h"

namespace {

class MemoryStore : public RetentionStore {
  public:
    bool HasKey(const std::string& key) const override {
        // A key counts as present in either map, but the getters look only in the map of their own
        // type and otherwise return the fallback.
        return ints.count(key) || strings.count(key);
    }
    int32_t GetInt(const std::string& key, int32_t fallback) const override {
        auto it = ints.find(key);
        return it == ints.end() ? fallback : it->second;
    }
    void SetInt(const std::string& key, int32_t value) override { ints[key] = value; }
    std::string GetString(const std::string& key, const std::string& fallback) const override {
        auto it = strings.find(key);
        return it == strings.end() ? fallback : it->second;
    }
    void SetString(const std::string& key, const std::string& value) override {
        strings[key] = value;
    }
    std::map<std::string, int32_t> ints;
    std::map<std::string, std::string> strings;
};

// Noon of the given day number.
LocalDateTime Day(int day) {
    // Day(10) is 11 January at 12:00, ten and a half days after the origin, which is day number
    // 10.
    LocalDateTime t{2023, 1, 1, 12, 0, 0, 0};
    t.day += day;  // stays within January for the days used here
    return t;
}

}  // namespace

TEST(TimeManager, DayNumbers) {
    struct Case {
        LocalDateTime when;
        int64_t day;
    };
    // 1 March 2024 is 365 days of 2023 plus 31 and 29, giving 425. Noon on 30 December 2022 is 1.5
    // days before the origin and gives -1, where rounding down would give -2.
    const Case cases[] = {
        {{2023, 1, 1, 0, 0, 0, 0}, 0},     {{2023, 1, 1, 23, 59, 59, 999}, 0},
        {{2023, 1, 2, 0, 0, 0, 0}, 1},     {{2023, 12, 31, 8, 0, 0, 0}, 364},
        {{2024, 3, 1, 0, 0, 0, 0}, 425},   // across a leap day
        {{2022, 12, 31, 12, 0, 0, 0}, 0},  // less than a day before: cut toward zero
        {{2022, 12, 30, 12, 0, 0, 0}, -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TimeManager::DayNumber(c.when), c.day)
            << c.when.year << "-" << c.when.month << "-" << c.when.day;
    }
}

TEST(TimeManager, CheckRetentionAcrossStarts) {
    MemoryStore store;
    LocalDateTime now = Day(10);
    TimeManager time(store, [&] { return now; });
    struct Start {
        int day;
        int32_t dayPlayed;
        bool retentionSet;
        int32_t retention;
    };
    // A repeated start on day 10 changes nothing. Day 11 is the second day played with retention
    // 11 - 10 = 1; day 15 is the third with 15 - 10 = 5, since skipped days count for retention
    // but not as played.
    const Start starts[] = {{10, 1, false, 0},
                            {10, 1, false, 0},
                            {11, 2, true, 1},
                            {15, 3, true, 5},
                            {14, 3, true, 5}};  // the clock set back
    for (const Start& s : starts) {
        // The manager's clock lambda holds this variable by reference, so assigning it moves the
        // time without building a new manager.
        now = Day(s.day);
        time.CheckRetention();
        EXPECT_EQ(time.dayPlayed(), s.dayPlayed) << "day " << s.day;
        // Retention reads 0 while nothing is stored, so the key itself is checked to tell "not yet
        // written" from a written value.
        EXPECT_EQ(store.HasKey("retention"), s.retentionSet) << "day " << s.day;
        EXPECT_EQ(time.retention(), s.retention) << "day " << s.day;
    }
    // Indexing the map inserts an empty string for an absent key, so these reads come after the
    // loop's HasKey checks.
    EXPECT_EQ(store.strings["first_day_played"], "10");
    EXPECT_EQ(store.strings["last_day_played"], "15");
}

TEST(TimeManager, FirstStartOnDayZeroLooksLikeNeverStarted) {
    MemoryStore store;
    LocalDateTime now = Day(0);
    TimeManager time(store, [&] { return now; });
    time.CheckRetention();
    EXPECT_EQ(store.strings["first_day_played"], "0");
    // The stored "0" reads the same as no first day, so this start on day 3 becomes the first and
    // the played count is 1, not 2.
    now = Day(3);
    time.CheckRetention();
    EXPECT_EQ(time.firstDayPlayed(), 3);
    EXPECT_EQ(time.dayPlayed(), 1);
}

TEST(TimeManager, StoredDayThatIsNotANumberReadsAsMissing) {
    MemoryStore store;
    // Text with trailing letters is rejected whole, not read as 12, and the empty string is
    // treated alike. The next CheckRetention then acts as a first start on day 20.
    store.strings["first_day_played"] = "12abc";
    store.strings["last_day_played"] = "";
    TimeManager time(store, [] { return Day(20); });
    EXPECT_EQ(time.firstDayPlayed(), 0);
    time.CheckRetention();
    EXPECT_EQ(time.firstDayPlayed(), 20);
    EXPECT_EQ(time.dayPlayed(), 1);
}
