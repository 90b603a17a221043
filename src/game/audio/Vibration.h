#pragma once
// Static front for the device's vibrator. On a phone the platform layer supplies an
// IVibration that drives the system vibrator; on the desktop the app installs SDL controller
// rumble (a debug line when no controller can rumble). The service comes from
// Services::vibration; without one every request only leaves a debug line.

#include <cstdint>
#include <vector>

class Vibration {
  public:
    /// Vibrates for `milliseconds` (<= 0 does nothing).
    static void Vibrate(int64_t milliseconds);
    /// A pattern of alternating wait/vibrate durations. No platform we run on takes patterns,
    /// so this gives one buzz of the pattern's total "on" time (the odd entries); `repeat`
    /// (the index to loop from on a phone) is ignored because a looped buzz would never stop.
    static void Vibrate(const std::vector<int64_t>& pattern, int repeat);
    /// Whether the installed service can vibrate at all.
    static bool HasVibrator();
    /// Nothing to stop: our buzzes are single fixed-length requests.
    static void Cancel() {}
    /// Whether we run on an Android device (never in this build).
    static bool isAndroid();
};
