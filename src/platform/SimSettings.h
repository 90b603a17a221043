#pragma once
// Reading the simulated networks' numbers from the platform settings: a time or a rate outside
// its range is warned about once (naming the key, never the value) and replaced by the default,
// like a key of the wrong type.

#include <string_view>

namespace hw::platform {

class PlatformSettings;

/// Seconds, at least 0.
double SettingSeconds(const PlatformSettings& s, std::string_view key, double fallback);
/// A probability, 0..1.
double SettingRate(const PlatformSettings& s, std::string_view key, double fallback);
/// The first of `key` and `fallbackKey` that is set (a unit's own value, else the section's).
double SettingRate(const PlatformSettings& s, std::string_view key, std::string_view fallbackKey,
                   double fallback);
double SettingSeconds(const PlatformSettings& s, std::string_view key, std::string_view fallbackKey,
                      double fallback);

/// A draw from the engine's seeded generator: true with probability `rate`. Rates of 0 and 1
/// draw nothing, so a network that always (or never) fills leaves the game's random sequence
/// untouched. Without an engine: true when rate > 0.
bool DrawChance(double rate);

}  // namespace hw::platform
