/*
 * Both Vibrate overloads end in a single request to the installed service: the pattern form adds
 * up its durations and calls the plain one, which drops totals of zero or less.
 */
#include "game/audio/Vibration.h"

#include <spdlog/spdlog.h>

#include "engine/device/IVibration.h"
#include "game/toolkit/Services.h"

void Vibration::Vibrate(int64_t milliseconds) {
    if (milliseconds <= 0) return;
    if (hw::IVibration* v = Services::vibration) {
        v->Vibrate(milliseconds);
        return;
    }
    spdlog::debug("vibration: {} ms requested, no vibration service installed", milliseconds);
}

void Vibration::Vibrate(const std::vector<int64_t>& pattern, int repeat) {
    (void)repeat;
    // {100, 200, 50, 300} gives 200 + 300 = 500 ms. Negative entries are skipped, and an empty or
    // one-entry pattern gives 0.
    int64_t on = 0;
    for (size_t i = 1; i < pattern.size(); i += 2)
        if (pattern[i] > 0) on += pattern[i];
    Vibrate(on);
}

bool Vibration::HasVibrator() {
    return Services::vibration != nullptr && Services::vibration->HasVibrator();
}

bool Vibration::isAndroid() {
#if defined(__ANDROID__)
    return true;
#else
    return false;
#endif
}
