#pragma once
// The engine services that game code treats as global: the preference store, the tween system,
// the vibration device and the network reachability. The app sets them once at start-up (from
// what Application opened); tests set their own. Any of them may be null: the users then fall
// back (switches read on and are not stored, tweens jump to their end values, vibration only
// logs) and say so once.

namespace hw {
class INetworkReachability;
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

    static void Reset() {
        prefs = nullptr;
        tweens = nullptr;
        vibration = nullptr;
        network = nullptr;
    }
};
