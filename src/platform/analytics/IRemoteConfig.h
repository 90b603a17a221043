#pragma once
// The remote-configuration SDK as the game uses it: defaults, a fetch, the last fetch's info,
// activation of fetched values, and a value by key. Completions are continued on the main
// thread by the implementation; nothing here blocks a frame.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <variant>

namespace hw::platform {

/// How an asynchronous call ended.
enum class TaskOutcome { Completed, Faulted, Canceled };

enum class LastFetchStatus { Success, Failure, Pending };
enum class FetchFailureReason { Invalid, Throttled, Error };

struct ConfigInfo {
    LastFetchStatus lastFetchStatus = LastFetchStatus::Pending;
    FetchFailureReason lastFetchFailureReason = FetchFailureReason::Invalid;
    /// Seconds since the Unix epoch; 0 when never.
    int64_t throttledEndTime = 0;
    int64_t fetchTime = 0;
};

using ConfigDefault = std::variant<int64_t, double, std::string, bool>;

struct ConfigValue {
    /// The value as text, as the service sent it; empty when the key has no value.
    std::string text;
    bool present = false;
    /// The value as a 64-bit integer (0 when absent or not a number).
    int64_t LongValue() const;
};

class IRemoteConfig {
  public:
    virtual ~IRemoteConfig() = default;

    virtual void SetDefaultsAsync(const std::map<std::string, ConfigDefault>& defaults,
                                  std::function<void(TaskOutcome)> onDone) = 0;
    /// `cacheExpirationSeconds` 0 always asks the service.
    virtual void FetchAsync(int64_t cacheExpirationSeconds,
                            std::function<void(TaskOutcome)> onDone) = 0;
    virtual ConfigInfo Info() const = 0;
    /// `onDone(true)` when fetched values became active.
    virtual void ActivateAsync(std::function<void(bool)> onDone) = 0;
    /// The active value for `key` (activated remote value, else the default).
    virtual ConfigValue GetValue(const std::string& key) const = 0;
};

}  // namespace hw::platform
