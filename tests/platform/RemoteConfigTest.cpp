// Remote configuration against a local server: fetched values become active only when
// activated, are kept in the data folder and hold after a restart without a network; throttling,
// errors, answers that are not JSON and values of the wrong type leave the active values alone;
// every completion runs on the thread that drains the main-thread queue.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

#include "platform/MainThreadQueue.h"
#include "platform/analytics/DesktopRemoteConfig.h"
#include "platform/analytics/Http.h"
#include "support/LocalHttpServer.h"
#include "support/ScopedTempDir.h"

using namespace hw::platform;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

// In UTC this is 14 November 2023, 22:13:20. The dates in the RetryAfter cases are worked out from
// it, so a new value here means new dates there.
constexpr int64_t kNow = 1'700'000'000;

// Each default differs from every value the tests serve for its key, such as 39 against 60, 45 and
// 5, so an assertion on the number also tells where it came from.
const std::map<std::string, ConfigDefault> kDefaults = {
    {"level_show_ads", int64_t{2}}, {"time_show_ads", int64_t{39}}, {"app_open_ad_delay", int64_t{1}}};

// A restart is played by destroying one DesktopRemoteConfig and calling Start() again: the queue,
// clock and state file belong to the fixture and outlive each instance.
class RemoteConfig : public ::testing::Test {
  protected:
    void SetUp() override {
        // The handler looks at `answer` on each request, so a test changes the reply with
        // answer.Set() while the server keeps running.
        server.http.Get("/config", [this](const httplib::Request&, httplib::Response& res) {
            answer.Answer(res);
        });
        server.Start();
    }

    /// One app start: the SDK over the test's data folder, with the test's clock.
    std::unique_ptr<DesktopRemoteConfig> Start(std::string url) {
        RemoteConfigSettings s;
        s.url = std::move(url);
        s.timeoutMs = 1'000;
        auto rc = std::make_unique<DesktopRemoteConfig>(queue, s, stateFile);
        // The clock reads the fixture's `now` on each call, so `now += 119` moves time for
        // instances that already exist too.
        rc->SetClockForTesting([this] { return now; });
        // Some tests read a default straight after Start() without draining the queue, so they
        // rely on the defaults being in force when this call returns.
        rc->SetDefaultsAsync(kDefaults, nullptr);
        return rc;
    }
    std::unique_ptr<DesktopRemoteConfig> Start() { return Start(server.Url("/config")); }

    /// Fetches and waits (draining the queue as frames would) for the completion.
    TaskOutcome Fetch(DesktopRemoteConfig& rc) {
        std::optional<TaskOutcome> outcome;
        rc.FetchAsync(0, [&](TaskOutcome o) { outcome = o; });
        EXPECT_FALSE(outcome) << "a completion never runs inside the call";
        // The limit turns a lost completion into a failure instead of a hang. It has to stay well
        // above the 1000 ms request timeout set in Start().
        const auto until = std::chrono::steady_clock::now() + 10s;
        while (!outcome && std::chrono::steady_clock::now() < until) {
            queue.Drain();
            std::this_thread::sleep_for(1ms);
        }
        EXPECT_TRUE(outcome) << "no completion";
        // No test expects Canceled, so after a missing completion the caller's own comparison
        // fails as well.
        return outcome.value_or(TaskOutcome::Canceled);
    }
    void Activate(DesktopRemoteConfig& rc) {
        std::optional<bool> done;
        rc.ActivateAsync([&](bool b) { done = b; });
        // One drain has to be enough, unlike in Fetch(): the completion must already be queued
        // when ActivateAsync returns. The check below asks only whether it ran, not which bool it
        // got, so this also serves after a failed fetch.
        queue.Drain();
        EXPECT_TRUE(done);
    }
    int64_t Long(const DesktopRemoteConfig& rc, const std::string& key) {
        return rc.GetValue(key).LongValue();
    }
    /// A first start that fetched and activated `time_show_ads` = 60.
    void Fetched60() {
        // A failed ASSERT leaves only this helper, which is why callers wrap it in
        // ASSERT_NO_FATAL_FAILURE. The instance dies on return, so a later 60 comes from the state
        // file.
        answer.Set({200, R"({"time_show_ads": 60})"});
        auto rc = Start();
        ASSERT_EQ(Fetch(*rc), TaskOutcome::Completed);
        Activate(*rc);
        ASSERT_EQ(Long(*rc, "time_show_ads"), 60);
        answer.Set({});
    }

    hw::test::ScopedTempDir tmp{"hw-remote"};
    // Built from `tmp`, so it must stay declared after it.
    const fs::path stateFile = tmp / DesktopRemoteConfig::kStateFile;
    MainThreadQueue queue;
    int64_t now = kNow;
    hw::test::CannedAnswer answer;
    // Declared after `answer` so that it is destroyed first, since its handler uses `answer`.
    hw::test::LocalHttpServer server;
};

}  // namespace

TEST_F(RemoteConfig, FetchedValuesActivateAndHoldAfterARestartOffline) {
    answer.Set({200, R"({"time_show_ads": 60, "level_show_ads": "3", "show_banner": true})"});
    {
        auto rc = Start();
        EXPECT_EQ(Fetch(*rc), TaskOutcome::Completed);
        const ConfigInfo info = rc->Info();
        EXPECT_EQ(info.lastFetchStatus, LastFetchStatus::Success);
        EXPECT_EQ(info.fetchTime, kNow);
        EXPECT_EQ(Long(*rc, "time_show_ads"), 39) << "fetched is not active before activation";
        Activate(*rc);
        EXPECT_EQ(Long(*rc, "time_show_ads"), 60);
        EXPECT_EQ(Long(*rc, "level_show_ads"), 3) << "a number sent as text reads as the number";
        EXPECT_EQ(rc->GetValue("show_banner").text, "true");
        EXPECT_EQ(Long(*rc, "app_open_ad_delay"), 1) << "not sent: the default";
    }
    server.Stop();
    // With the clock an hour on, a fetchTime of kNow can only have come from the kept file.
    now += 3600;
    auto offline = Start();
    EXPECT_EQ(Long(*offline, "time_show_ads"), 60);
    EXPECT_EQ(offline->Info().fetchTime, kNow);
    EXPECT_EQ(Fetch(*offline), TaskOutcome::Faulted);
    EXPECT_EQ(offline->Info().lastFetchFailureReason, FetchFailureReason::Error);
    EXPECT_EQ(Long(*offline, "time_show_ads"), 60);
}

TEST_F(RemoteConfig, FailedFetchesLeaveTheActiveValues) {
    ASSERT_NO_FATAL_FAILURE(Fetched60());
    struct Case {
        const char* what;
        int status;
        std::string body;
        std::chrono::milliseconds delay;
    };
    // Every body carries a 5, so a value wrongly taken from a failed answer would show up in place
    // of 60. The last delay, 1500 ms, outlasts the 1000 ms timeout.
    const Case cases[] = {
        {"server error", 500, R"({"time_show_ads": 5})", 0ms},
        {"not found", 404, R"({"time_show_ads": 5})", 0ms},
        {"not JSON", 200, "time_show_ads=5", 0ms},
        {"JSON but not an object", 200, "[5]", 0ms},
        {"slower than the timeout", 200, R"({"time_show_ads": 5})", 1500ms},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        answer.Set({c.status, c.body, "", c.delay});
        auto rc = Start();
        EXPECT_EQ(Fetch(*rc), TaskOutcome::Faulted);
        EXPECT_EQ(rc->Info().lastFetchStatus, LastFetchStatus::Failure);
        EXPECT_EQ(rc->Info().lastFetchFailureReason, FetchFailureReason::Error);
        // Activating after the failure shows that nothing from the bad answer was left waiting to
        // become active.
        Activate(*rc);
        EXPECT_EQ(Long(*rc, "time_show_ads"), 60);
    }
}

TEST_F(RemoteConfig, ThrottlingHoldsFetchesBackUntilItEndsAcrossARestart) {
    ASSERT_NO_FATAL_FAILURE(Fetched60());
    // Fetched60() already made a request; from here the count covers this test alone.
    answer.requests = 0;
    answer.Set({429, "{}", "120"});
    {
        auto rc = Start();
        EXPECT_EQ(Fetch(*rc), TaskOutcome::Faulted);
        EXPECT_EQ(rc->Info().lastFetchFailureReason, FetchFailureReason::Throttled);
        EXPECT_EQ(rc->Info().throttledEndTime, kNow + 120);
        EXPECT_EQ(Fetch(*rc), TaskOutcome::Faulted);
        EXPECT_EQ(rc->Info().lastFetchFailureReason, FetchFailureReason::Throttled);
        EXPECT_EQ(answer.requests, 1) << "no request while throttled";
        EXPECT_EQ(Long(*rc, "time_show_ads"), 60);
    }
    // The server would now accept, so the next failure can only be the client holding back.
    answer.Set({200, R"({"time_show_ads": 45})"});
    now += 119;
    {
        auto rc = Start();
        EXPECT_EQ(Fetch(*rc), TaskOutcome::Faulted) << "the throttle end was kept";
        EXPECT_EQ(answer.requests, 1);
    }
    // The clock now stands exactly at kNow + 120. The end itself is no longer throttled, while one
    // second earlier still was.
    now += 1;
    auto rc = Start();
    EXPECT_EQ(Fetch(*rc), TaskOutcome::Completed);
    Activate(*rc);
    EXPECT_EQ(Long(*rc, "time_show_ads"), 45);
}

TEST(RetryAfter, ReadsDelaySecondsAndHttpDates) {
    struct Case {
        const char* value;
        long long seconds;
    };
    // A date becomes its distance from kNow, with past dates giving 0. That keeps -1 free to mean
    // an unreadable value, and "-5" counts as unreadable rather than as 0.
    const Case cases[] = {
        {"120", 120},
        {" 0 ", 0},
        {"Tue, 14 Nov 2023 22:15:20 GMT", 120},  // kNow is 22:13:20 that day
        {"Tue, 14 Nov 2023 22:00:00 GMT", 0},    // already past
        {"soon", -1},
        {"-5", -1},
        {"", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RetryAfterSeconds(c.value, kNow), c.seconds) << "'" << c.value << "'";
}

TEST_F(RemoteConfig, AValueOfTheWrongTypeKeepsWhatTheKeyHad) {
    ASSERT_NO_FATAL_FAILURE(Fetched60());
    // Values are judged key by key, so the fetch still completes. 1e30 is a number but far beyond
    // the int64 limit of about 9.2e18.
    answer.Set({200, R"({"time_show_ads": "sixty", "level_show_ads": 1e30,
                        "app_open_ad_delay": [3], "extra": {"a": 1}})"});
    auto rc = Start();
    EXPECT_EQ(Fetch(*rc), TaskOutcome::Completed);
    Activate(*rc);
    EXPECT_EQ(Long(*rc, "time_show_ads"), 60) << "the earlier active value";
    EXPECT_EQ(Long(*rc, "level_show_ads"), 2) << "no earlier value: the default";
    EXPECT_EQ(Long(*rc, "app_open_ad_delay"), 1);
    // This key has neither an earlier value nor a default to fall back on.
    EXPECT_FALSE(rc->GetValue("extra").present);
}

TEST_F(RemoteConfig, AValueBeyond32BitsIsKeptWhole) {
    // The number is 2^32 + 60, so a cut to 32 bits would give 60.
    answer.Set({200, R"({"time_show_ads": 4294967356})"});
    auto rc = Start();
    EXPECT_EQ(Fetch(*rc), TaskOutcome::Completed);
    Activate(*rc);
    EXPECT_EQ(Long(*rc, "time_show_ads"), 4294967356LL) << "the game cuts it, not the SDK";
}

TEST_F(RemoteConfig, NoAddressFailsAtOnceWithoutARequest) {
    auto rc = Start("");
    EXPECT_EQ(Fetch(*rc), TaskOutcome::Faulted);
    EXPECT_EQ(rc->Info().lastFetchFailureReason, FetchFailureReason::Error);
    EXPECT_EQ(answer.requests, 0);
}

TEST_F(RemoteConfig, ADamagedKeptFileStartsFromTheDefaults) {
    // The temporary stream closes at the end of this statement, so the text is on disk before
    // Start() reads it.
    std::ofstream(stateFile) << "{not json";
    auto rc = Start();
    EXPECT_EQ(Long(*rc, "time_show_ads"), 39);
}

TEST_F(RemoteConfig, ShutdownDuringAFetchNeitherWaitsForItNorCompletesIt) {
    answer.Set({200, "{}", "", 3000ms});
    bool completed = false;
    const auto start = std::chrono::steady_clock::now();
    {
        RemoteConfigSettings s;
        s.url = server.Url("/config");
        s.timeoutMs = 60'000;
        // Built by hand because Start() sets a 1000 ms timeout, which could end the fetch by
        // itself and hide a slow shutdown.
        DesktopRemoteConfig rc(queue, s, stateFile);
        rc.FetchAsync(0, [&](TaskOutcome) { completed = true; });
        std::this_thread::sleep_for(100ms);
    }
    // The bound lies below the 3000 ms answer and the 60 s timeout, so waiting for either one
    // fails here.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 2500ms);
    // A completion posted during shutdown would run now and be caught; without this drain the
    // check below would miss it.
    queue.Drain();
    EXPECT_FALSE(completed);
}
