// The day counters as the game keeps them: in the one preference store (its file on disk), on a
// clock the test sets. Starts on the same day, the next day, after a gap and with the clock set
// back; stored days that are not decimal integers count as never started.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/prefs/Preferences.h"
#include "game/data/RetentionClock.h"
#include "game/toolkit/Services.h"
#include "support/ScopedTempDir.h"

namespace {

class RetentionClockTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Reopen();
        RetentionClock::SetClock([this] { return now; });
    }
    void TearDown() override {
        RetentionClock::SetClock({});
        Services::Reset();
    }
    /// A new process: the store read back from its file.
    void Reopen() {
        prefs = std::make_unique<hw::Preferences>(tmp.path());
        Services::prefs = prefs.get();
    }
    /// Noon, `days` after 1 January 2023 (within that year).
    static LocalDateTime Day(int days) {
        static constexpr int kMonthDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
        LocalDateTime t{2023, 1, 1, 12, 0, 0, 0};
        int d = days;
        while (d >= kMonthDays[t.month - 1]) d -= kMonthDays[t.month++ - 1];
        t.day += d;
        return t;
    }

    hw::test::ScopedTempDir tmp{"hw-retention"};
    std::unique_ptr<hw::Preferences> prefs;
    LocalDateTime now = Day(40);
};

}  // namespace

TEST_F(RetentionClockTest, CountsDaysAcrossStartsInThePreferenceStore) {
    struct Start {
        const char* what;
        int day;
        int dayPlayed;
        bool retentionStored;
        int retention;
        int lastDay;
    };
    const Start starts[] = {
        {"first start", 40, 1, false, 0, 40},
        {"same day", 40, 1, false, 0, 40},
        {"next day", 41, 2, true, 1, 41},
        {"a gap of days", 75, 3, true, 35, 75},
        {"clock set back", 60, 3, true, 35, 75},
        {"clock forward again", 76, 4, true, 36, 76},
    };
    for (const Start& s : starts) {
        SCOPED_TRACE(s.what);
        Reopen();
        now = Day(s.day);
        RetentionClock::Manager().CheckRetention();
        Reopen();  // what reached the file
        EXPECT_EQ(prefs->GetString("first_day_played"), "40");
        EXPECT_EQ(prefs->GetString("last_day_played"), std::to_string(s.lastDay));
        EXPECT_EQ(prefs->GetInt("day_played"), s.dayPlayed);
        EXPECT_EQ(prefs->HasKey("retention"), s.retentionStored);
        EXPECT_EQ(prefs->GetInt("retention"), s.retention);
    }
}

TEST_F(RetentionClockTest, StoredDaysThatAreNotDecimalIntegersCountAsNeverStarted) {
    const char* const unreadable[] = {"12abc", "", " 12", "0x1f", "1e3", "+12",
                                      "99999999999999999999"};
    for (const char* text : unreadable) {
        SCOPED_TRACE(std::string("first_day_played \"") + text + "\"");
        prefs->DeleteAll();
        prefs->SetString("first_day_played", text);
        prefs->SetString("last_day_played", "12");
        prefs->SetInt("day_played", 7);
        RetentionClock::Manager().CheckRetention();
        EXPECT_EQ(prefs->GetString("first_day_played"), "40");
        EXPECT_EQ(prefs->GetString("last_day_played"), "40");
        EXPECT_EQ(prefs->GetInt("day_played"), 1);
        EXPECT_FALSE(prefs->HasKey("retention"));
    }
    // A day stored as a number rather than as text is not the stored form either.
    prefs->DeleteAll();
    prefs->SetInt("first_day_played", 12);
    RetentionClock::Manager().CheckRetention();
    EXPECT_EQ(prefs->GetString("first_day_played"), "40");

    // An unreadable last day with a good first day: a later day's start.
    prefs->DeleteAll();
    prefs->SetString("first_day_played", "30");
    prefs->SetString("last_day_played", "yesterday");
    prefs->SetInt("day_played", 4);
    RetentionClock::Manager().CheckRetention();
    EXPECT_EQ(prefs->GetInt("retention"), 10);
    EXPECT_EQ(prefs->GetInt("day_played"), 5);
}

TEST_F(RetentionClockTest, WithoutAPreferenceStoreNothingIsKeptAndNothingFails) {
    Services::prefs = nullptr;
    RetentionClock::Manager().CheckRetention();
    EXPECT_EQ(RetentionClock::Manager().firstDayPlayed(), 0);
    Services::prefs = prefs.get();
    EXPECT_FALSE(prefs->HasKey("first_day_played"));
}
