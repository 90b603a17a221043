/*
 * Sends named events to two destinations and brings tuning numbers from remote configuration into
 * GameConfig. Start-up is a chain of asynchronous steps: Init checks the analytics dependencies,
 * InitializeFirebase sets defaults and starts a fetch, FetchComplete activates what was fetched,
 * and OnActivated copies the values. If the chain stops early, the GameConfig numbers stay as they
 * are. The callbacks hold a handle to the component, so they do nothing once it is gone.
 */
#include "game/ads/FirebaseManager.h"

#include <spdlog/spdlog.h>

#include <ctime>
#include <map>

#include "game/ads/AppsflyerManager.h"
#include "game/ads/GameConfig.h"
#include "game/data/RetentionClock.h"
#include "platform/PlatformServices.h"

namespace VOLQ {

namespace {

using hw::platform::PlatformServices;

hw::platform::IRemoteConfig* RemoteConfig() {
    PlatformServices* s = PlatformServices::current();
    return s != nullptr ? s->remoteConfig.get() : nullptr;
}

// Seconds since the Unix epoch as a local date and time, as the log shows it.
std::string LocalTime(int64_t seconds) {
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm local{};
    // localtime_r fills the caller's struct instead of the shared buffer of localtime, so calls on
    // other threads cannot overwrite it.
    localtime_r(&t, &local);
    char text[32];
    // A four-digit year gives 19 characters plus the terminator, which fits in the 32 bytes.
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

}  // namespace

void FirebaseManager::Append(const std::string& eventName) {
    PlatformServices* s = PlatformServices::current();
    if (s != nullptr && s->analytics) s->analytics->LogEvent(eventName);
    // Called even without analytics: the two destinations are independent, and this one checks for
    // its own SDK.
    AppsflyerManager::LogEvent(eventName, "");
}

void FirebaseManager::Init() {
    PlatformServices* s = PlatformServices::current();
    if (s == nullptr || !s->analytics) {
        spdlog::error("FirebaseManager: no analytics SDK in use; remote configuration not started");
        return;
    }
    hw::Handle<FirebaseManager> self(this);
    s->analytics->CheckAndFixDependenciesAsync([self](hw::platform::DependencyStatus status) {
        if (FirebaseManager* fm = self.Get()) fm->OnDependencies(status);
    });
}

void FirebaseManager::OnDependencies(hw::platform::DependencyStatus status) {
    dependencyStatus = status;
    if (status != hw::platform::DependencyStatus::Available) {
        spdlog::error("Could not resolve all analytics dependencies: {}",
                      hw::platform::ToString(status));
        return;
    }
    InitializeFirebase();
}

void FirebaseManager::InitializeFirebase() {
    // Runs before the remote-configuration check, so retention is handled even in a run that
    // fetches nothing.
    RetentionClock::Manager().CheckRetention();
    hw::platform::IRemoteConfig* rc = RemoteConfig();
    if (rc == nullptr) {
        spdlog::error("FirebaseManager: no remote-configuration SDK in use; nothing fetched");
        return;
    }
    // The defaults are the numbers GameConfig holds now. If the stored delay is 30 and the server
    // has no entry for its key, the read after activation gives 30 again.
    const std::map<std::string, hw::platform::ConfigDefault> defaults = {
        {std::string(GameConfig::levelShowInterKey), int64_t{GameConfig::LevelShowInterAd()}},
        {std::string(GameConfig::interDelayKey), int64_t{GameConfig::IntersDelay()}},
        {std::string(GameConfig::aoaDelayKey), int64_t{GameConfig::AOADelay()}},
    };
    rc->SetDefaultsAsync(defaults, nullptr);  // nothing waits for it
    FetchDataAsync();
}

void FirebaseManager::FetchDataAsync() {
    spdlog::info("Fetching data...");
    hw::Handle<FirebaseManager> self(this);
    // Used without a null check because InitializeFirebase tests the SDK just before calling here.
    RemoteConfig()->FetchAsync(0, [self](hw::platform::TaskOutcome outcome) {
        if (FirebaseManager* fm = self.Get()) fm->FetchComplete(outcome);
    });
}

void FirebaseManager::FetchComplete(hw::platform::TaskOutcome outcome) {
    using hw::platform::TaskOutcome;
    // The task outcome is only logged; what happens next depends on the status that Info() reports
    // below.
    switch (outcome) {
        case TaskOutcome::Canceled: spdlog::info("Fetch canceled."); break;
        case TaskOutcome::Faulted: spdlog::info("Fetch encountered an error."); break;
        case TaskOutcome::Completed: spdlog::info("Fetch completed successfully!"); break;
    }
    hw::platform::IRemoteConfig* rc = RemoteConfig();
    if (rc == nullptr) return;
    const hw::platform::ConfigInfo info = rc->Info();
    switch (info.lastFetchStatus) {
        case hw::platform::LastFetchStatus::Success: {
            hw::Handle<FirebaseManager> self(this);
            // Fetched values take effect only once activated, so GameConfig is updated from this
            // callback. The bool result is ignored, and OnActivated runs for either value.
            rc->ActivateAsync([self](bool) {
                if (FirebaseManager* fm = self.Get()) fm->OnActivated();
            });
            break;
        }
        case hw::platform::LastFetchStatus::Failure:
            switch (info.lastFetchFailureReason) {
                case hw::platform::FetchFailureReason::Throttled:
                    spdlog::info("Fetch throttled until {}", LocalTime(info.throttledEndTime));
                    break;
                case hw::platform::FetchFailureReason::Error:
                    spdlog::info("Fetch failed for unknown reason");
                    break;
                default: break;
            }
            break;
        case hw::platform::LastFetchStatus::Pending:
            spdlog::info("Latest Fetch call still pending.");
            break;
    }
}

void FirebaseManager::OnActivated() {
    hw::platform::IRemoteConfig* rc = RemoteConfig();
    if (rc == nullptr) return;
    spdlog::info("Remote data loaded and ready (last fetch time {}).",
                 LocalTime(rc->Info().fetchTime));
    struct Setting {
        std::string_view key;
        void (*set)(int);
        int (*get)();
        const char* label;
    };
    const Setting settings[] = {
        {GameConfig::levelShowInterKey, &GameConfig::SetLevelShowInterAd,
         &GameConfig::LevelShowInterAd, "level show inter: "},
        {GameConfig::interDelayKey, &GameConfig::SetIntersDelay, &GameConfig::IntersDelay,
         "inter delay: "},
        {GameConfig::aoaDelayKey, &GameConfig::SetAOADelay, &GameConfig::AOADelay, "AOA delay: "},
    };
    for (const Setting& s : settings) {
        const hw::platform::ConfigValue value = rc->GetValue(std::string(s.key));
        // A key with neither a remote value nor a default would read as 0 and stop all pacing:
        // the stored number stays instead.
        if (!value.present) {
            spdlog::warn("remote config: {}: no value; keeping {}", s.key, s.get());
            continue;
        }
        s.set(Low32(value.LongValue()));
        // Reads the number back through the getter, so the log shows what GameConfig now returns,
        // even if that differs from the value set.
        spdlog::info("{}{}", s.label, s.get());
    }
}

}  // namespace VOLQ
