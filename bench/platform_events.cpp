// What one game event costs the main thread: FirebaseManager::Append records it for analytics
// and for attribution (two event-log lines), and with collectors set, also keeps both in their
// outboxes (the sending itself is on worker threads). Target: well under 100 microseconds per
// event, so even a burst of events stays far inside a 16 ms frame.
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include "game/ads/FirebaseManager.h"
#include "platform/DesktopPlatform.h"
#include "support/ScopedTempDir.h"

namespace {

void Run(benchmark::State& state, bool collectors) {
    hw::test::ScopedTempDir tmp("hw-bench-events");
    hw::platform::PlatformServices services;
    nlohmann::json settings = {{"analytics", {{"logMaxBytes", 1 << 24}}}};
    if (collectors) {
        // Nothing listens on the discard port: the workers back off and keep everything.
        for (const char* sdk : {"analytics", "attribution"}) {
            settings[sdk]["collectorUrl"] = "http://127.0.0.1:9/events";
            settings[sdk]["retryInitialMs"] = 60'000;
            settings[sdk]["outboxMaxBytes"] = int64_t{1} << 34;
        }
    }
    services.settings = hw::platform::PlatformSettings::FromJson(settings.dump(), "bench");
    hw::platform::InstallDesktopAnalytics(services, tmp.path());
    hw::platform::PlatformServices::SetCurrent(&services);
    for (auto _ : state) VOLQ::FirebaseManager::Append("Victory_12");
    hw::platform::PlatformServices::SetCurrent(nullptr);
}

void BM_GameEventToLog(benchmark::State& state) {
    Run(state, false);
}
BENCHMARK(BM_GameEventToLog);

void BM_GameEventToLogAndOutboxes(benchmark::State& state) {
    Run(state, true);
}
BENCHMARK(BM_GameEventToLogAndOutboxes);

}  // namespace

BENCHMARK_MAIN();
