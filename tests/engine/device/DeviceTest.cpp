/*
 * Checks the services that the game gets from the device: opening links, network state, local
 * time, app identity and vibration. Each is first tested alone, with tables of inputs or fixed
 * times in place of real hardware where the answer must be known. The last two tests then check
 * the bundles that DeviceServices creates, one for the desktop and one with fixed answers. In the
 * fixed bundle, requests go to recorders whose lists the test reads back afterwards.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/device/AppInfo.h"
#include "engine/device/DeviceServices.h"
#include "engine/device/FixedLocalClock.h"
#include "engine/device/RecordingUrlOpener.h"
#include "engine/device/RecordingVibration.h"
#include "engine/device/SdlVibration.h"
#include "engine/device/SystemLocalClock.h"
#include "engine/device/SystemNetworkReachability.h"
#include "engine/device/UrlOpener.h"

namespace {

using hw::NetworkReachability;
using Addr = hw::SystemNetworkReachability::InterfaceAddress;

class RecordingOpener : public hw::UrlOpener {
  public:
    std::vector<std::string> opened;

  protected:
    bool OpenAllowed(const std::string& url) override {
        opened.push_back(url);
        return true;
    }
};

TEST(UrlOpenerTest, OnlyHttpAndHttpsLinksReachTheSystem) {
    // The flag is both the expected return value and whether the link gets recorded. The rows show
    // that the scheme is compared without regard to case, that a host must follow it, and that a
    // space, a line break or anything before the scheme refuses the link.
    struct Case {
        const char* url;
        bool allowed;
    } cases[] = {
        {"https://example.org/app?id=com.homeward.game", true},
        {"http://example.org", true},
        {"HTTPS://Example.org/x", true},
        {"market://details?id=com.homeward.game", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://example.org", false},
        {"https://", false},
        {"https:///path", false},
        {"https://exa mple.org", false},
        {"https://example.org/\n--option", false},
        {"-https://example.org", false},
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        // A new opener for each row keeps the recorded count at 1 or 0 for that link alone.
        hw::RecordingUrlOpener opener;
        EXPECT_EQ(opener.OpenURL(c.url), c.allowed);
        EXPECT_EQ(opener.opened().size(), c.allowed ? 1u : 0u);
    }
}

TEST(NetworkReachabilityTest, ClassifiesInterfaces) {
    // The flags are set by position. This is the usable pattern, and each entry below differs from
    // it in one flag, except down, which clears two, so each shows a separate reason for not
    // counting.
    const Addr lan{true, true, false, true, false};
    const Addr loopback{true, true, true, true, false};
    const Addr down{false, false, false, true, false};
    const Addr noCarrier{true, false, false, true, false};
    const Addr linkLocalOnly{true, true, false, true, true};
    const Addr noAddress{true, true, false, false, false};
    struct Case {
        const char* name;
        std::vector<Addr> addrs;
        NetworkReachability expected;
    } cases[] = {
        {"none", {}, NetworkReachability::NotReachable},
        {"loopback only", {loopback}, NetworkReachability::NotReachable},
        {"down or unplugged",
         {down, noCarrier, linkLocalOnly, noAddress},
         NetworkReachability::NotReachable},
        {"one usable among others",
         {loopback, down, lan},
         NetworkReachability::ReachableViaLocalArea},
    };
    // An empty list means not reachable, and a single usable entry is enough. In the last row it
    // comes after two unusable ones, so the classification cannot stop at the first entry.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(hw::SystemNetworkReachability::Classify(c.addrs), c.expected);
    }
    // The live read must work on any machine; its answer depends on the machine.
    (void)hw::SystemNetworkReachability().GetReachability();
}

TEST(FixedLocalClockTest, CalendarFieldsFollowEpochAndOffset) {
    hw::FixedLocalClock clock(0, 0);
    EXPECT_EQ(clock.Now(), (hw::LocalDateTime{1970, 1, 1, 0, 0, 0, 0, 0}));

    // 2023-01-01 00:00 at UTC+2 is 2022-12-31 22:00 UTC.
    clock.SetUtcOffset(2 * 3600);
    // The fields are read as local time in the current offset, so the offset has to be set first.
    // Midnight UTC would be 1672531200, and taking off 7200 seconds gives the epoch expected
    // below.
    clock.SetLocal(2023, 1, 1, 0, 0, 0);
    EXPECT_EQ(clock.Now().epochSeconds, 1672524000);
    EXPECT_EQ(clock.Now().year, 2023);
    EXPECT_EQ(clock.Now().day, 1);

    // One second back from local midnight on New Year's Day changes every field at once, from the
    // second up to the year.
    clock.Advance(-1);
    auto t = clock.Now();
    EXPECT_EQ((std::vector<int>{t.year, t.month, t.day, t.hour, t.minute, t.second}),
              (std::vector<int>{2022, 12, 31, 23, 59, 59}));

    // Leap day, month roll-over and negative epochs (before 1970) stay on the calendar.
    clock.SetUtcOffset(0);
    clock.SetLocal(2024, 2, 29, 12, 30, 15);
    t = clock.Now();
    EXPECT_EQ((std::vector<int>{t.month, t.day, t.hour, t.minute, t.second}),
              (std::vector<int>{2, 29, 12, 30, 15}));
    // Month 13 is not rejected but carried over into January of the next year.
    clock.SetLocal(2023, 13, 1);
    EXPECT_EQ(clock.Now().year, 2024);
    EXPECT_EQ(clock.Now().month, 1);
    // Before 1970 the division into days has to round down: -1 is day -1 at second 86399. Rounding
    // towards zero would give day 0 with a negative second.
    clock.SetEpoch(-1);
    t = clock.Now();
    EXPECT_EQ((std::vector<int>{t.year, t.month, t.day, t.hour, t.minute, t.second}),
              (std::vector<int>{1969, 12, 31, 23, 59, 59}));
}

TEST(SystemLocalClockTest, FieldsAgreeWithEpochAndOffset) {
    auto now = hw::SystemLocalClock().Now();
    // Converting local fields as if they were UTC gives the epoch plus the offset, so subtracting
    // the offset must give the epoch back. Everything comes from one Now() call, so the clock
    // cannot tick between the values compared.
    int64_t fromFields = hw::FixedLocalClock::EpochFromUtc(now.year, now.month, now.day, now.hour,
                                                           now.minute, now.second) -
                         now.utcOffsetSeconds;
    EXPECT_LE(std::llabs(fromFields - now.epochSeconds), 1);  // 1: a leap second reads as :60
}

TEST(AppInfoTest, VersionFromBuildAndPackageIdSetting) {
    EXPECT_EQ(hw::AppInfo::FromBuild().version, HW_VERSION);
    EXPECT_EQ(hw::AppInfo::FromBuild().packageId, "com.homeward.game");
    // An id passed in replaces the default package id checked above.
    EXPECT_EQ(hw::AppInfo::FromBuild("org.example.other").packageId, "org.example.other");
}

TEST(SdlVibrationTest, WithoutControllerOnlyLogs) {
    hw::SdlVibration v;
    EXPECT_FALSE(v.HasVibrator());  // the test machine has no game controller
    // Without a vibrator, a normal, a zero and a negative duration must all simply return. Nothing
    // is asserted; the test passes if the calls come back.
    v.Vibrate(20);
    v.Vibrate(0);
    v.Vibrate(-5);
}

TEST(DeviceServicesTest, DesktopSetIsComplete) {
    auto d = hw::DeviceServices::CreateDesktop("org.example.id");
    ASSERT_TRUE(d.vibration && d.network && d.localClock && d.urlOpener);
    EXPECT_EQ(d.appInfo.packageId, "org.example.id");
    // A refused link is used on purpose, so running the test opens nothing on the machine.
    EXPECT_FALSE(d.urlOpener->OpenURL("file:///etc/passwd"));
}

TEST(DeviceServicesTest, FixedSetTouchesNothing) {
    auto d = hw::DeviceServices::CreateFixed(1672531200);  // 2023-01-01 00:00 UTC
    EXPECT_EQ(d.localClock->Now().year, 2023);
    EXPECT_EQ(d.network->GetReachability(), NetworkReachability::ReachableViaLocalArea);
    d.vibration->Vibrate(20);
    d.vibration->Vibrate(0);
    d.vibration->Vibrate(50);
    // The zero request is dropped, so three calls leave two entries. The static_cast is unchecked
    // and relies on CreateFixed supplying the recording types; another type here would be
    // undefined behaviour.
    EXPECT_EQ(static_cast<hw::RecordingVibration&>(*d.vibration).requests(),
              (std::vector<int64_t>{20, 50}));
    EXPECT_TRUE(d.urlOpener->OpenURL("https://example.org"));
    EXPECT_FALSE(d.urlOpener->OpenURL("market://details?id=x"));
    EXPECT_EQ(static_cast<hw::RecordingUrlOpener&>(*d.urlOpener).opened(),
              (std::vector<std::string>{"https://example.org"}));
}

}  // namespace
