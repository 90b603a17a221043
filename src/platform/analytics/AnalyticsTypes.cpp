/*
 * Turns dependency statuses into their names and reads a config value's text as a 64-bit integer,
 * giving 0 for whatever cannot be read.
 */
#include <charconv>
#include <cmath>

#include "engine/core/DecimalText.h"
#include "platform/analytics/IAnalytics.h"
#include "platform/analytics/IRemoteConfig.h"

namespace hw::platform {

const char* ToString(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available: return "Available";
        case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
        case DependencyStatus::UnavailableInvalid: return "UnavailableInvalid";
        case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
        case DependencyStatus::UnavailablePermission: return "UnavailablePermission";
        case DependencyStatus::UnavailableUpdaterequired: return "UnavailableUpdaterequired";
        case DependencyStatus::UnavailableUpdating: return "UnavailableUpdating";
        case DependencyStatus::UnavailableOther: return "UnavailableOther";
    }
    return "UnavailableOther";
}

int64_t ConfigValue::LongValue() const {
    if (!present || text.empty()) return 0;
    int64_t v = 0;
    const char* end = text.data() + text.size();
    // The integer must span the whole text: for "60.0" parsing stops at the dot, so p is not end
    // and the decimal read below takes over, giving 60.
    auto [p, ec] = std::from_chars(text.data(), end, v);
    if (ec == std::errc() && p == end) return v;
    // A value sent as a decimal number ("60.0") still reads as its whole part.
    double d = 0;
    // The bounds sit just inside the int64_t range (about 9.22e18), because casting a double
    // beyond it is undefined; NaN and infinity are turned away too.
    if (ReadWholeDouble(text.data(), end, d) && std::isfinite(d) && d >= -9.2e18 && d <= 9.2e18)
        return static_cast<int64_t>(d);
    return 0;
}

}  // namespace hw::platform
