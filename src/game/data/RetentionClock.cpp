/*
 * Backs the day counters with the shared preference store and a clock that can be replaced at run
 * time.
 */
#include "game/data/RetentionClock.h"

#include "engine/prefs/Preferences.h"
#include "game/toolkit/Services.h"

namespace {

LocalClock& Clock() {
    // Built on first use, so it exists even if SetClock runs before Manager.
    static LocalClock clock;
    return clock;
}

}  // namespace

bool PreferenceRetentionStore::HasKey(const std::string& key) const {
    return Services::prefs != nullptr && Services::prefs->HasKey(key);
}

int32_t PreferenceRetentionStore::GetInt(const std::string& key, int32_t fallback) const {
    return Services::prefs != nullptr ? Services::prefs->GetInt(key, fallback) : fallback;
}

void PreferenceRetentionStore::SetInt(const std::string& key, int32_t value) {
    if (Services::prefs != nullptr) Services::prefs->SetInt(key, value);
}

std::string PreferenceRetentionStore::GetString(const std::string& key,
                                                const std::string& fallback) const {
    return Services::prefs != nullptr ? Services::prefs->GetString(key, fallback) : fallback;
}

void PreferenceRetentionStore::SetString(const std::string& key, const std::string& value) {
    if (Services::prefs != nullptr) Services::prefs->SetString(key, value);
}

TimeManager& RetentionClock::Manager() {
    // Declared before the manager that is built on it, so it is constructed first and destroyed
    // last.
    static PreferenceRetentionStore store;
    // The lambda looks at Clock() on each call, so a SetClock made after the manager was built
    // still takes effect.
    static TimeManager manager(store, [] { return Clock() ? Clock()() : SystemLocalNow(); });
    return manager;
}

void RetentionClock::SetClock(LocalClock clock) {
    Clock() = std::move(clock);
}
