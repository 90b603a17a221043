#pragma once
// DesktopRemoteConfig: remote configuration on the desktop. A fetch is one HTTP GET of the
// configured address on a worker thread; its completion, and every other completion, runs on the
// main thread through the MainThreadQueue, in a later frame than the call.
//
// The answer must be 2xx with a JSON object of key → value (numbers, strings, booleans). 429 is
// throttling: no fetch goes out until Retry-After (seconds or a date; without one, the
// throttle setting; never more than a day) has passed. Any other status, a connection failure,
// a timeout, or a body that is not a JSON object fails the fetch with reason Error. Each failure
// is logged once, without the address; nothing already active changes.
//
// Activation makes the fetched values the active ones. A value whose default is a number but
// that does not read as one (a string "sixty", a boolean, a number beyond 64 bits) is refused:
// warned about, naming the key, and the key keeps what it had. The active values, the fetch time
// and the throttle end are kept in "remote_config.json" in the data folder (rewritten atomically
// on the worker) and loaded again at the next start, so they hold offline.

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/WorkerThread.h"
#include "platform/analytics/IRemoteConfig.h"

namespace hw::platform {

class MainThreadQueue;
class PlatformSettings;

struct RemoteConfigSettings {
    std::string url;     ///< empty: every fetch fails at once, nothing goes out
    std::string apiKey;  ///< secret; sent as "Authorization: Bearer <key>"
    long timeoutMs = 5'000;
    int64_t throttleSeconds = 60;

    /// "remoteConfig.url", ".apiKey", ".timeoutMs", ".throttleSeconds".
    static RemoteConfigSettings Read(const PlatformSettings& settings);
};

class DesktopRemoteConfig : public IRemoteConfig {
  public:
    static constexpr const char* kStateFile = "remote_config.json";
    static constexpr int64_t kMaxThrottleSeconds = 24 * 60 * 60;

    /// `stateFile` empty: nothing is kept between runs.
    DesktopRemoteConfig(MainThreadQueue& mainThread, RemoteConfigSettings settings,
                        std::filesystem::path stateFile);
    ~DesktopRemoteConfig() override;

    void SetDefaultsAsync(const std::map<std::string, ConfigDefault>& defaults,
                          std::function<void(TaskOutcome)> onDone) override;
    void FetchAsync(int64_t cacheExpirationSeconds,
                    std::function<void(TaskOutcome)> onDone) override;
    ConfigInfo Info() const override { return info_; }
    void ActivateAsync(std::function<void(bool)> onDone) override;
    ConfigValue GetValue(const std::string& key) const override;

    /// Seconds since the Unix epoch; tests may set a clock.
    void SetClockForTesting(std::function<int64_t()> now) { now_ = std::move(now); }

  private:
    /// What a fetch brought back, as the worker hands it to the main thread.
    struct FetchResult {
        enum class Kind { Success, Throttled, Error } kind = Kind::Error;
        std::map<std::string, std::string> values;  ///< each value as text
        int64_t throttleSeconds = 0;
    };
    static FetchResult ReadAnswer(long status, const std::string& retryAfter,
                                  const std::string& body, const std::string& transportError,
                                  int64_t defaultThrottleSeconds, int64_t now);

    void Load();
    void Save();
    void Complete(const FetchResult& result);
    bool Accepts(const std::string& key, const std::string& text) const;
    int64_t Now() const;

    MainThreadQueue& mainThread_;
    RemoteConfigSettings settings_;
    std::filesystem::path stateFile_;
    std::function<int64_t()> now_;

    std::map<std::string, ConfigDefault> defaults_;
    std::map<std::string, std::string> active_;
    std::optional<std::map<std::string, std::string>> fetched_;
    ConfigInfo info_;
    bool warnedNoAddress_ = false;

    /// Completions hold it weakly: one that arrives after this object is gone does nothing.
    std::shared_ptr<DesktopRemoteConfig*> self_;
    // Last: it joins its thread first on destruction, while everything above still exists.
    WorkerThread worker_;
};

}  // namespace hw::platform
