#pragma once
// The game's day counters: TimeManager over the one preference store (Services::prefs), read
// and written on every access, and the device's local clock. The analytics start-up calls
// `RetentionClock::Manager().CheckRetention()` once per start, when it has a network.
//
// Without a preference store the counters read as never stored and writes are dropped.

#include "game/data/records/LocalClock.h"
#include "game/data/records/TimeManager.h"

/// RetentionStore over Services::prefs (looked up on each call, so tests may swap the store).
class PreferenceRetentionStore : public RetentionStore {
  public:
    bool HasKey(const std::string& key) const override;
    int32_t GetInt(const std::string& key, int32_t fallback) const override;
    void SetInt(const std::string& key, int32_t value) override;
    std::string GetString(const std::string& key, const std::string& fallback) const override;
    void SetString(const std::string& key, const std::string& value) override;
};

struct RetentionClock {
    /// The game's TimeManager.
    static TimeManager& Manager();
    /// Replaces the device clock (a test's settable one); an empty clock restores the device's.
    static void SetClock(LocalClock clock);
};
