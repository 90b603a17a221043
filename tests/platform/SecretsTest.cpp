// Keys and addresses are settings that may be secret (an address can carry a user and a
// password): whatever fails, the development log names the SDK and the cause, never them.

#include <gtest/gtest.h>
#include <spdlog/sinks/ringbuffer_sink.h>
#include <spdlog/spdlog.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "platform/DesktopPlatform.h"
#include "platform/analytics/DesktopAnalytics.h"
#include "platform/analytics/EventUploader.h"
#include "platform/attribution/DesktopAttribution.h"
#include "support/LocalHttpServer.h"
#include "support/ScopedTempDir.h"

using namespace hw::platform;
using namespace std::chrono_literals;

// Puts credentials in each address and key, makes each service meet a bad setting or a refused
// request, then searches the captured log. The made-up secrets share the fragment "hunter2" and
// the user name is "reporter", so two searches cover them all. A new secret added here must
// contain one of those words, or a leak of it would go unseen.
TEST(PlatformSecrets, NeverReachTheLogWhateverFails) {
    auto sink = std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(256);
    auto previous = spdlog::default_logger();
    // Swapped in before the services exist, so start-up messages are captured too. The ring keeps
    // the last 256 messages.
    spdlog::set_default_logger(std::make_shared<spdlog::logger>("test", sink));

    hw::test::LocalHttpServer server;
    std::atomic<int> posts{0};
    server.http.Post("/events", [&](const httplib::Request&, httplib::Response& res) {
        // Both uploaders post to this path and share the counter: whichever posts first gets 503,
        // and each later post gets 200. The counter is atomic because handlers run on the server's
        // threads.
        res.status = ++posts <= 1 ? 503 : 200;  // one failure, logged, then a recovery
    });
    server.http.Get("/config", [](const httplib::Request&, httplib::Response& res) {
        res.status = 500;
    });
    server.Start();
    // The port is known only after Start.
    const std::string authority = "reporter:hunter2-pass@127.0.0.1:" + std::to_string(server.port());
    const nlohmann::json settings = {
        {"analytics",
         {{"collectorUrl", "http://" + authority + "/events"}, {"apiKey", "hunter2-key"},
          {"retryInitialMs", 10}, {"batchSize", "many"}}},
        {"attribution",
         {{"collectorUrl", "http://" + authority + "/events"}, {"apiKey", "hunter2-dev"},
          {"timeoutMs", -1}}},
        {"remoteConfig", {{"url", "http://" + authority + "/config"}, {"apiKey", "hunter2-rc"}}},
    };
    hw::test::ScopedTempDir tmp("hw-secrets");
    {
        // The inner scope destroys the services while the capturing logger, the server and the
        // folder are still there, so messages logged during shutdown are checked as well.
        PlatformServices services;
        services.settings = PlatformSettings::FromJson(settings.dump(), "platform.json");
        InstallDesktopAnalytics(services, tmp.path());
        services.analytics->LogEvent("a");
        services.attribution->SendEvent("b", {{"b", ""}});
        std::optional<TaskOutcome> fetched;
        services.remoteConfig->FetchAsync(0, [&](TaskOutcome o) { fetched = o; });
        const auto until = std::chrono::steady_clock::now() + 10s;
        // Drain runs posted callbacks on this thread. After 10 s the loop gives up, and the check
        // below fails instead of the test hanging.
        while (!fetched && std::chrono::steady_clock::now() < until) {
            services.mainThread.Drain();
            std::this_thread::sleep_for(1ms);
        }
        EXPECT_EQ(fetched, TaskOutcome::Faulted);
        auto* analytics = static_cast<DesktopAnalytics*>(services.analytics.get());
        auto* attribution = static_cast<DesktopAttribution*>(services.attribution.get());
        EXPECT_TRUE(analytics->uploader()->WaitUntilIdle(10s));
        EXPECT_TRUE(attribution->uploader()->WaitUntilIdle(10s));
    }
    spdlog::set_default_logger(previous);

    const auto lines = sink->last_formatted();
    // An empty log would pass both searches, so these flags prove that the failures were really
    // logged.
    bool sawFailure = false, sawWarning = false;
    for (const std::string& l : lines) {
        EXPECT_EQ(l.find("hunter2"), std::string::npos) << l;
        EXPECT_EQ(l.find("reporter"), std::string::npos) << l;
        sawFailure |= l.find("collector: cannot send events") != std::string::npos;
        sawWarning |= l.find("analytics.batchSize") != std::string::npos;
    }
    EXPECT_TRUE(sawFailure) << "the failure itself is logged";
    EXPECT_TRUE(sawWarning) << "a bad setting is named by its key";
}
