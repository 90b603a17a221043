/*
 * Reads times and rates with a range check, and draws chances from the engine's generator. The
 * public readers go through Ranged, which takes the number from PlatformSettings and swaps one
 * outside its bounds for the fallback, warning through WarnRange.
 */
#include "platform/SimSettings.h"

#include <spdlog/spdlog.h>

#include <mutex>
#include <set>
#include <string>

#include "engine/core/Engine.h"
#include "platform/PlatformSettings.h"

namespace hw::platform {

namespace {

void WarnRange(const PlatformSettings& s, std::string_view key, const char* expected) {
    // Shared by all settings objects, hence the lock; the source is part of the id, so the same
    // key in another file still gets its own warning.
    static std::mutex mutex;
    static std::set<std::string, std::less<>> warned;
    std::lock_guard lock(mutex);
    const std::string id = s.source() + ":" + std::string(key);
    if (!warned.insert(id).second) return;
    spdlog::warn("{}: {}: expected {}; using the default", s.source(), key, expected);
}

double Ranged(const PlatformSettings& s, std::string_view key, double fallback, double lo,
              double hi, const char* expected) {
    // An absent key yields `fallback`, which then meets the same bounds, so callers should pass
    // one inside them.
    const double v = s.Number(key, fallback);
    if (v >= lo && v <= hi) return v;  // also false for NaN
    WarnRange(s, key, expected);
    return fallback;
}

}  // namespace

double SettingSeconds(const PlatformSettings& s, std::string_view key, double fallback) {
    return Ranged(s, key, fallback, 0.0, 24.0 * 3600.0, "seconds from 0 to a day");
}

double SettingRate(const PlatformSettings& s, std::string_view key, double fallback) {
    return Ranged(s, key, fallback, 0.0, 1.0, "a rate from 0 to 1");
}

double SettingRate(const PlatformSettings& s, std::string_view key, std::string_view fallbackKey,
                   double fallback) {
    // The section's value also stands in for a bad unit value: with 1.5 for the unit and 0.3 for
    // the section, the result is 0.3.
    return s.Has(key) ? SettingRate(s, key, SettingRate(s, fallbackKey, fallback))
                      : SettingRate(s, fallbackKey, fallback);
}

double SettingSeconds(const PlatformSettings& s, std::string_view key, std::string_view fallbackKey,
                      double fallback) {
    return s.Has(key) ? SettingSeconds(s, key, SettingSeconds(s, fallbackKey, fallback))
                      : SettingSeconds(s, fallbackKey, fallback);
}

bool DrawChance(double rate) {
    if (rate >= 1.0) return true;
    if (rate <= 0.0) return false;
    hw::Engine* e = hw::Engine::CurrentOrNull();
    if (e == nullptr) return true;
    // Each draw advances the shared generator, so an added or dropped call shifts the later random
    // results of a seed.
    return e->random().Value() < static_cast<float>(rate);
}

}  // namespace hw::platform
