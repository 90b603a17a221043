// The analytics sender as the game starts it: the dependency check, then the day counters, the
// remote defaults and one fetch whose values land in GameConfig (cut to 32 bits); events to
// analytics and attribution; the impression event. The desktop stand-ins run against a local
// server and keep their files in a temporary data folder.

#include <gtest/gtest.h>
#include <spdlog/sinks/ringbuffer_sink.h>
#include <spdlog/spdlog.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/prefs/Preferences.h"
#include "game/ads/AnalyticsRevenueAds.h"
#include "game/ads/AppsflyerManager.h"
#include "game/ads/FirebaseManager.h"
#include "game/ads/GameConfig.h"
#include "game/data/RetentionClock.h"
#include "game/toolkit/Services.h"
#include "platform/DesktopPlatform.h"
#include "platform/analytics/DesktopRemoteConfig.h"
#include "support/LocalHttpServer.h"
#include "support/ScopedTempDir.h"

using namespace std::chrono_literals;
using VOLQ::FirebaseManager;
using VOLQ::GameConfig;
namespace fs = std::filesystem;
namespace platform = hw::platform;

namespace {

// A 200 answer with `body` (member by member: g++ warns about aggregate forms that leave the
// retry header to its default).
hw::test::CannedAnswer::Reply Ok(std::string body) {
    hw::test::CannedAnswer::Reply r;
    r.body = std::move(body);
    return r;
}

const char* const kKeys[] = {"level_show_ads", "time_show_ads", "app_open_ad_delay"};

/// Analytics whose dependency check answers `status`; it keeps the names it is given.
class FakeAnalytics : public platform::IAnalytics {
  public:
    explicit FakeAnalytics(platform::MainThreadQueue& q, platform::DependencyStatus s)
        : queue_(q), status_(s) {}
    void CheckAndFixDependenciesAsync(std::function<void(platform::DependencyStatus)> f) override {
        queue_.Post([f, s = status_] { f(s); });
    }
    void LogEvent(const std::string& name) override { events.push_back(name); }
    void LogEvent(const std::string& name, const std::vector<platform::AnalyticsParameter>&) override {
        events.push_back(name);
    }
    std::vector<std::string> events;

  private:
    platform::MainThreadQueue& queue_;
    platform::DependencyStatus status_;
};

class FirebaseManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        log_ = std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(256);
        log_->set_pattern("%v");
        previousLogger_ = spdlog::default_logger();
        spdlog::set_default_logger(std::make_shared<spdlog::logger>("test", log_));
        prefs = std::make_unique<hw::Preferences>(dir);
        Services::prefs = prefs.get();
        RetentionClock::SetClock([this] { return LocalDateTime{2023, 1, 1 + day, 12, 0, 0, 0}; });
        server.http.Get("/config", [this](const httplib::Request&, httplib::Response& res) {
            answer.Answer(res);
        });
        server.Start();
    }
    void TearDown() override {
        platform::PlatformServices::SetCurrent(nullptr);
        services.reset();
        Services::Reset();
        RetentionClock::SetClock({});
        VOLQ::AppsflyerManager::eventsSend.clear();
        spdlog::set_default_logger(previousLogger_);
    }

    /// One app start: the desktop stand-ins with this remote-configuration address, and the
    /// sender component.
    void Start(const std::string& url) {
        platform::PlatformServices::SetCurrent(nullptr);
        services = std::make_unique<platform::PlatformServices>();
        services->settings = platform::PlatformSettings::FromJson(
            nlohmann::json{{"remoteConfig", {{"url", url}, {"timeoutMs", 2000}}}}.dump(), "test");
        platform::InstallDesktopAnalytics(*services, dir);
        platform::PlatformServices::SetCurrent(services.get());
        fm = engine.CreateGameObject("Ads").AddComponent<FirebaseManager>();
    }
    void Start() { Start(server.Url("/config")); }
    /// Ends the previous start's services, so their workers have written what they keep
    /// before the test removes it (otherwise a late write brings back the last case's state).
    void StopServices() {
        platform::PlatformServices::SetCurrent(nullptr);
        services.reset();
    }
    /// An address nothing listens on.
    std::string Unreachable() {
        hw::test::LocalHttpServer gone;
        gone.Start();
        return gone.Url("/config");
    }

    /// Drains the main-thread queue, as frames do, until a log line starts with `prefix`.
    bool WaitForLog(const std::string& prefix) {
        const auto until = std::chrono::steady_clock::now() + 10s;
        while (std::chrono::steady_clock::now() < until) {
            services->mainThread.Drain();
            if (Logged(prefix)) return true;
            std::this_thread::sleep_for(1ms);
        }
        return false;
    }
    bool Logged(const std::string& prefix) const {
        for (const std::string& l : Log())
            if (l.starts_with(prefix)) return true;
        return false;
    }
    /// The development log so far, one message per entry.
    std::vector<std::string> Log() const {
        std::vector<std::string> out = log_->last_formatted();
        for (std::string& l : out)
            while (!l.empty() && (l.back() == '\n' || l.back() == '\r')) l.pop_back();
        return out;
    }
    /// The log lines that start with one of `prefixes`, in order.
    std::vector<std::string> LogLines(const std::vector<std::string>& prefixes) const {
        std::vector<std::string> out;
        for (const std::string& l : Log())
            for (const std::string& p : prefixes)
                if (l.starts_with(p)) out.push_back(l);
        return out;
    }
    bool AnyPacingKeyStored() const {
        for (const char* k : kKeys)
            if (prefs->HasKey(k)) return true;
        return false;
    }
    std::vector<nlohmann::ordered_json> Records() const {
        std::vector<nlohmann::ordered_json> out;
        std::ifstream in(dir / FirebaseManager::kLogFile);
        for (std::string l; std::getline(in, l);)
            out.push_back(nlohmann::ordered_json::parse(l, nullptr, false));
        return out;
    }

    hw::test::ScopedTempDir tmp{"hw-firebase"};
    const fs::path dir = tmp.path();
    std::unique_ptr<hw::Preferences> prefs;
    hw::Engine engine;
    std::unique_ptr<platform::PlatformServices> services;
    FirebaseManager* fm = nullptr;
    int day = 10;

    hw::test::CannedAnswer answer;
    hw::test::LocalHttpServer server;

  private:
    std::shared_ptr<spdlog::sinks::ringbuffer_sink_mt> log_;
    std::shared_ptr<spdlog::logger> previousLogger_;
};

}  // namespace

TEST_F(FirebaseManagerTest, InitCountsTheDayThenStoresTheFetchedNumbersCutTo32Bits) {
    answer.Set(
        Ok(R"({"level_show_ads": 4, "time_show_ads": 4294967356, "app_open_ad_delay": 8589934599})"));
    Start();
    fm->Init();
    EXPECT_FALSE(prefs->HasKey("first_day_played")) << "the check answers in a later frame";
    ASSERT_TRUE(WaitForLog("AOA delay: "));

    EXPECT_EQ(fm->dependencyStatus, platform::DependencyStatus::Available);
    EXPECT_EQ(prefs->GetString("first_day_played"), "10");
    EXPECT_EQ(prefs->GetInt("day_played"), 1);
    EXPECT_EQ(GameConfig::LevelShowInterAd(), 4);
    EXPECT_EQ(GameConfig::IntersDelay(), 60) << "2^32 + 60 keeps its low 32 bits";
    EXPECT_EQ(GameConfig::AOADelay(), 7);
    const auto lines = LogLines({"Fetch", "Remote data", "level show", "inter delay", "AOA"});
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0], "Fetching data...");
    EXPECT_EQ(lines[1], "Fetch completed successfully!");
    EXPECT_TRUE(lines[2].starts_with("Remote data loaded and ready (last fetch time "));
    EXPECT_TRUE(lines[2].ends_with(")."));
    EXPECT_EQ(lines[3], "level show inter: 4");
    EXPECT_EQ(lines[4], "inter delay: 60");
    EXPECT_EQ(lines[5], "AOA delay: 7");
}

TEST_F(FirebaseManagerTest, TheNextStartOfflineKeepsTheFetchedNumberAndRegistersItAsDefault) {
    answer.Set(Ok(R"({"time_show_ads": 60})"));
    Start();
    fm->Init();
    ASSERT_TRUE(WaitForLog("AOA delay: "));
    ASSERT_EQ(GameConfig::IntersDelay(), 60);

    // The next start: no service to reach, and only the preference store remembers.
    StopServices();
    fs::remove(dir / platform::DesktopRemoteConfig::kStateFile);
    day = 11;
    Start(Unreachable());
    fm->Init();
    ASSERT_TRUE(WaitForLog("Fetch failed for unknown reason"));
    EXPECT_EQ(GameConfig::IntersDelay(), 60);
    EXPECT_EQ(services->remoteConfig->GetValue("time_show_ads").LongValue(), 60)
        << "the default registered is the stored number";
    EXPECT_EQ(prefs->GetInt("retention"), 1);
    EXPECT_EQ(prefs->GetInt("day_played"), 2);
}

TEST_F(FirebaseManagerTest, FailedFetchesLogTheirReasonAndLeaveTheStoredNumbers) {
    struct Case {
        const char* what;
        int status;
        std::string retryAfter, body;
        bool reachable;
        std::string reason;
    };
    const Case cases[] = {
        {"throttled", 429, "120", "{}", true, "Fetch throttled until "},
        {"server error", 500, "", R"({"time_show_ads": 5})", true, "Fetch failed for unknown reason"},
        {"not JSON", 200, "", "time_show_ads: 5", true, "Fetch failed for unknown reason"},
        {"unreachable", 200, "", "{}", false, "Fetch failed for unknown reason"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameConfig::SetIntersDelay(60);
        prefs->DeleteKey("level_show_ads");
        StopServices();
        fs::remove(dir / platform::DesktopRemoteConfig::kStateFile);
        answer.Set({c.status, c.body, c.retryAfter});
        Start(c.reachable ? server.Url("/config") : Unreachable());
        fm->Init();
        ASSERT_TRUE(WaitForLog(c.reason));
        EXPECT_TRUE(Logged("Fetch encountered an error."));
        EXPECT_EQ(GameConfig::IntersDelay(), 60);
        EXPECT_FALSE(prefs->HasKey("level_show_ads"));
        EXPECT_EQ(GameConfig::LevelShowInterAd(), 2);
    }
}

TEST_F(FirebaseManagerTest, FirstRunWithNoNetworkUsesTheDefaultsAndStoresNone) {
    // The bridge never finds a network: Init is never called.
    Start(Unreachable());
    EXPECT_EQ(GameConfig::LevelShowInterAd(), 2);
    EXPECT_EQ(GameConfig::IntersDelay(), 39);
    EXPECT_EQ(GameConfig::AOADelay(), 1);
    EXPECT_FALSE(AnyPacingKeyStored());
    EXPECT_FALSE(prefs->HasKey("first_day_played")) << "no network, no day counted";

    // A network that cannot reach the service changes nothing either.
    fm->Init();
    ASSERT_TRUE(WaitForLog("Fetch failed for unknown reason"));
    EXPECT_EQ(GameConfig::IntersDelay(), 39);
    EXPECT_FALSE(AnyPacingKeyStored());
}

TEST_F(FirebaseManagerTest, UnavailableDependenciesStopTheStartButNotTheEvents) {
    Start();
    auto fake = std::make_unique<FakeAnalytics>(services->mainThread,
                                                platform::DependencyStatus::UnavailableMissing);
    FakeAnalytics* analytics = fake.get();
    services->analytics = std::move(fake);
    fm->Init();
    ASSERT_TRUE(WaitForLog("Could not resolve all analytics dependencies: UnavailableMissing"));
    EXPECT_EQ(fm->dependencyStatus, platform::DependencyStatus::UnavailableMissing);
    EXPECT_EQ(answer.requests, 0);
    EXPECT_FALSE(prefs->HasKey("first_day_played"));
    EXPECT_FALSE(AnyPacingKeyStored());

    fm->LogEvent("Victory_3");
    EXPECT_EQ(analytics->events, std::vector<std::string>{"Victory_3"});
    ASSERT_EQ(Records().size(), 1u);
    EXPECT_EQ(Records()[0]["sdk"], "attribution");
}

TEST_F(FirebaseManagerTest, ACompletionForADestroyedSenderIsDropped) {
    answer.Set(Ok(R"({"time_show_ads": 60})"));
    Start();
    fm->Init();
    engine.Destroy(fm->gameObject());
    engine.Step(1.0f / 60);
    for (int i = 0; i < 20; ++i) {
        services->mainThread.Drain();
        std::this_thread::sleep_for(5ms);
    }
    EXPECT_FALSE(prefs->HasKey("first_day_played"));
    EXPECT_EQ(answer.requests, 0);
}

TEST_F(FirebaseManagerTest, LogEventSendsAnalyticsWithoutParametersThenAttributionWithItself) {
    Start();
    fm->LogEvent("OpenHomeUI");
    const auto records = Records();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0]["sdk"], "analytics");
    EXPECT_EQ(records[0]["event"], "OpenHomeUI");
    EXPECT_FALSE(records[0].contains("params"));
    EXPECT_EQ(records[1]["sdk"], "attribution");
    EXPECT_EQ(records[1]["event"], "OpenHomeUI");
    EXPECT_EQ(records[1]["params"], nlohmann::ordered_json({{"OpenHomeUI", ""}}));
    EXPECT_EQ(VOLQ::AppsflyerManager::eventsSend,
              (std::map<std::string, std::string>{{"OpenHomeUI", ""}}));

    VOLQ::AppsflyerManager::LogEvent("SkipLevel", "x");
    EXPECT_EQ(VOLQ::AppsflyerManager::eventsSend,
              (std::map<std::string, std::string>{{"SkipLevel", "x"}}))
        << "the shared map holds only the latest event";
}

TEST_F(FirebaseManagerTest, AnImpressionWithoutRevenueStillSendsItsEventWithValueZero) {
    Start();
    platform::ImpressionData impression;
    impression.adUnit = "rewarded_video";
    impression.country = "DE";
    impression.placement = "SkipLevel";
    impression.adNetwork = "desktop_network";
    impression.instanceName = "Rewarded";
    VOLQ::AnalyticsRevenueAds::SendEvent(impression);
    const auto records = Records();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0]["event"], "ad_Impression_ironsource");
    const nlohmann::ordered_json expected = nlohmann::ordered_json::parse(R"({
        "ad_platform": "iron_source", "ad_source": "desktop_network",
        "ad_unit_name": "rewarded_video", "currency": "USD", "value": 0.0,
        "placement": "SkipLevel", "country_code": "DE", "ad_format": "Rewarded"})");
    EXPECT_EQ(records[0]["params"].dump(), expected.dump()) << "names, values and their order";
}
