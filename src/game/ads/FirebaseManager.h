#pragma once
// FirebaseManager: starts the analytics and remote-configuration SDK, fetches the three
// ad-pacing numbers into GameConfig, and sends every game event to analytics and, through
// AppsflyerManager, to attribution.
//
// Init runs once, from the ad bridge's start-up, after a network was found; so a start without
// a network neither updates the day counters nor fetches (the stored pacing numbers, or their
// defaults, stay in force). Every SDK completion arrives on the main thread in a later frame;
// one that arrives after this component is gone is dropped.

#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "platform/analytics/IAnalytics.h"
#include "platform/analytics/IRemoteConfig.h"

namespace VOLQ {

class FirebaseManager : public hw::ComponentT<FirebaseManager> {
  public:
    /// The events log the desktop stand-ins keep in the data folder.
    static constexpr const char* kLogFile = "analytics.jsonl";

    /// The dependency check's answer; unavailable (other reason) until it arrives.
    hw::platform::DependencyStatus dependencyStatus =
        hw::platform::DependencyStatus::UnavailableOther;

    /// Checks the SDK's dependencies, then (when available) updates the day counters, registers
    /// the remote defaults and fetches.
    void Init();
    /// Sends `eventName` to analytics without parameters, then to attribution. Synchronous.
    void LogEvent(const std::string& eventName) { Append(eventName); }
    /// What LogEvent does, for callers that have no sender component.
    static void Append(const std::string& eventName);

    /// The remote value cut to its low 32 bits, as GameConfig stores it.
    static int32_t Low32(int64_t value) { return static_cast<int32_t>(static_cast<uint32_t>(value)); }

  private:
    void OnDependencies(hw::platform::DependencyStatus status);
    void InitializeFirebase();
    void FetchDataAsync();
    void FetchComplete(hw::platform::TaskOutcome outcome);
    void OnActivated();
};

}  // namespace VOLQ
