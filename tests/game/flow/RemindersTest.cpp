// The reminders a start leaves: the series of the previous start wiped, five new ones relative
// to this start on the one channel, their texts drawn from the authored lists; what the desktop
// keeps of them is its schedule file, which a damaged file never stops.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/device/FixedLocalClock.h"
#include "game/startup/MobileNotificationManager.h"
#include "game/toolkit/Services.h"
#include "platform/PlatformServices.h"
#include "platform/notifications/DesktopNotifications.h"
#include "support/ScopedTempDir.h"

namespace {

namespace fs = std::filesystem;
using hw::platform::DesktopNotifications;

// One start of the app as far as the reminders go: a fresh process (a new stand-in reading the
// data folder) whose start-up object runs its first frame at `epoch`.
std::vector<DesktopNotifications::Scheduled> StartAt(const fs::path& dataDir, int64_t epoch,
                                                     uint32_t seed) {
    hw::platform::PlatformServices services;
    auto desktop = std::make_unique<DesktopNotifications>(dataDir);
    DesktopNotifications* kept = desktop.get();
    services.notifications = std::move(desktop);
    hw::platform::PlatformServices::SetCurrent(&services);
    hw::FixedLocalClock clock(epoch, 3600);
    Services::localClock = &clock;
    std::vector<DesktopNotifications::Scheduled> out;
    {
        hw::Engine engine;
        engine.random().Seed(seed);
        engine.clock().SetFixedStep(true);
        engine.CreateGameObject("notifications").AddComponent<MobileNotificationManager>();
        engine.Step(1.0f / 60);
        out = kept->scheduled();
    }
    Services::localClock = nullptr;
    hw::platform::PlatformServices::SetCurrent(nullptr);
    return out;
}

nlohmann::json ReadSchedule(const fs::path& dataDir) {
    std::ifstream in(dataDir / DesktopNotifications::kFileName);
    return nlohmann::json::parse(in, nullptr, false);
}

constexpr int64_t kFirst = 1'800'000'000;

TEST(Reminders, TwoStartsWithinAMinuteLeaveFiveRelativeToTheSecond) {
    hw::test::ScopedTempDir tmp("hw-reminders");
    StartAt(tmp.path(), kFirst, 1);
    const int64_t second = kFirst + 40;
    auto s = StartAt(tmp.path(), second, 2);
    ASSERT_EQ(s.size(), 5u);
    const int64_t minutes[] = {720, 1440, 2880, 4320, 7200};
    const std::set<std::string> texts = {"You Have A Gift", "I Miss You",
                                         "Many gifts are waiting for you",
                                         "Continue with the adventures ..."};
    for (size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(s[i].notification.fireTimeEpochSeconds, second + minutes[i] * 60);
        EXPECT_EQ(s[i].notification.repeatIntervalSeconds, 0);
        EXPECT_EQ(s[i].channel, "message_channel_id");
        EXPECT_EQ(s[i].notification.smallIcon, "default");
        EXPECT_EQ(s[i].notification.largeIcon, "default");
        EXPECT_EQ(s[i].notification.color[1], 1.0f);
        EXPECT_EQ(s[i].notification.color[0] + s[i].notification.color[2], 0.0f);
        EXPECT_TRUE(texts.count(s[i].notification.title)) << s[i].notification.title;
        EXPECT_TRUE(texts.count(s[i].notification.text)) << s[i].notification.text;
    }

    // What the file says a phone would show: the same five, in the player's wall-clock time,
    // on the one registered channel.
    nlohmann::json j = ReadSchedule(tmp.path());
    ASSERT_TRUE(j.is_object());
    ASSERT_EQ(j["scheduled"].size(), 5u);
    EXPECT_EQ(j["scheduled"][0]["fireTimeEpochSeconds"], second + 720 * 60);
    EXPECT_EQ(j["scheduled"][0]["fireTime"],
              DesktopNotifications::LocalTimeText(second + 720 * 60, 3600));
    ASSERT_EQ(j["channels"].size(), 1u);
    EXPECT_EQ(j["channels"][0]["id"], "message_channel_id");
    EXPECT_EQ(j["channels"][0]["name"], "messagechannel name");
    EXPECT_EQ(j["channels"][0]["description"], "Generic notifications");
    EXPECT_EQ(j["channels"][0]["importance"], 3);
}

TEST(Reminders, TitleAndBodyAreDrawnIndependently) {
    // Over many starts with different seeds every title meets every body.
    hw::test::ScopedTempDir tmp("hw-reminders");
    std::set<std::pair<std::string, std::string>> pairs;
    for (uint32_t seed = 1; seed <= 40; ++seed)
        for (const auto& s : StartAt(tmp.path(), kFirst, seed))
            pairs.insert({s.notification.title, s.notification.text});
    EXPECT_EQ(pairs.size(), 16u);
}

TEST(Reminders, ADamagedScheduleFileIsReplacedAndAnEmptyListSchedulesNothing) {
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> damage;
    };
    const Case cases[] = {
        {"garbage", [](const fs::path& f) { std::ofstream(f) << "\x01{not json"; }},
        {"not an object", [](const fs::path& f) { std::ofstream(f) << "[1, 2]"; }},
        {"wrong entries",
         [](const fs::path& f) { std::ofstream(f) << R"({"scheduled": [3, {"id": "x"}]})"; }},
        {"too large", [](const fs::path& f) { std::ofstream(f) << std::string(3 << 20, ' '); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        hw::test::ScopedTempDir tmp("hw-reminders");
        c.damage(tmp.path() / DesktopNotifications::kFileName);
        EXPECT_EQ(StartAt(tmp.path(), kFirst, 3).size(), 5u);
        nlohmann::json j = ReadSchedule(tmp.path());
        ASSERT_TRUE(j.is_object());
        EXPECT_EQ(j["scheduled"].size(), 5u);
    }
    {
        // A folder where the file should be: nothing can be written, the start goes on.
        hw::test::ScopedTempDir tmp("hw-reminders");
        fs::create_directories(tmp.path() / DesktopNotifications::kFileName / "x");
        EXPECT_EQ(StartAt(tmp.path(), kFirst, 3).size(), 5u);
    }
    hw::test::ScopedTempDir tmp("hw-reminders");
    StartAt(tmp.path(), kFirst, 3);
    // An authored empty list: the old series is still wiped, no new one is made up.
    hw::platform::PlatformServices services;
    auto desktop = std::make_unique<DesktopNotifications>(tmp.path());
    DesktopNotifications* kept = desktop.get();
    services.notifications = std::move(desktop);
    hw::platform::PlatformServices::SetCurrent(&services);
    {
        hw::Engine engine;
        auto* m = engine.CreateGameObject("notifications").AddComponent<MobileNotificationManager>();
        m->notificationMessages.clear();
        engine.Step(1.0f / 60);
        EXPECT_TRUE(kept->scheduled().empty());
    }
    hw::platform::PlatformServices::SetCurrent(nullptr);
}

TEST(Reminders, LocalTimeTextShowsTheWallClockAtItsOffset) {
    EXPECT_EQ(DesktopNotifications::LocalTimeText(0, 0), "1970-01-01T00:00:00+00:00");
    EXPECT_EQ(DesktopNotifications::LocalTimeText(1'798'761'600, 3600),  // 2027-01-01 UTC
              "2027-01-01T01:00:00+01:00");
    EXPECT_EQ(DesktopNotifications::LocalTimeText(1'798'761'600, -5 * 3600 - 1800),
              "2026-12-31T18:30:00-05:30");
    EXPECT_EQ(DesktopNotifications::LocalTimeText(951'782'400, 0), "2000-02-29T00:00:00+00:00");
}

}  // namespace
