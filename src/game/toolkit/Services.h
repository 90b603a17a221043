#pragma once
// The engine services that game code treats as global: the preference store, the tween system,
// the vibration device, the network reachability, the link opener, the local calendar clock
// and the app's package id. The app sets them once at start-up (from
// what Application opened); tests set their own. Any of them may be null: the users then fall
// back (switches read on and are not stored, tweens jump to their end values, vibration only
// logs) and say so once.

#include <string>

namespace hw {
class ILocalClock;
class INetworkReachability;
class UrlOpener;
class IVibration;
class Preferences;
class TweenSystem;
}  // namespace hw

struct Services {
    static inline hw::Preferences* prefs = nullptr;
    static inline hw::TweenSystem* tweens = nullptr;
    static inline hw::IVibration* vibration = nullptr;
    /// Null: nobody can tell, and the ads start-up takes the device as online.
    static inline hw::INetworkReachability* network = nullptr;
    /// Null: links are not opened (logged).
    static inline hw::UrlOpener* links = nullptr;
    /// Null: the system clock in UTC.
    static inline hw::ILocalClock* localClock = nullptr;
    /// The app package identifier (the store page is found by it).
    static inline std::string packageId;

    static void Reset() {
        prefs = nullptr;
        tweens = nullptr;
        vibration = nullptr;
        network = nullptr;
        links = nullptr;
        localClock = nullptr;
        packageId.clear();
    }
};
