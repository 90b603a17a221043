#pragma once
// FirebaseManager: the sender of the game's named analytics events. Events are appended as
// JSON lines ({"event": name}) to analytics.jsonl in the data folder, where tools and tests read
// them; without a data folder they only go to the development log.

#include <string>

#include "engine/core/Component.h"

namespace VOLQ {

class FirebaseManager : public hw::ComponentT<FirebaseManager> {
  public:
    static constexpr const char* kLogFile = "analytics.jsonl";

    /// Starts analytics and remote configuration, once, from the ad bridge's start-up (this
    /// stand-in has nothing to start).
    void Init() {}
    void LogEvent(const std::string& name) { Append(name); }
    /// What LogEvent does, for callers that have no sender component.
    static void Append(const std::string& name);
    /// The analytics log of the current data folder (empty when there is none).
    static std::string LogPath();
};

}  // namespace VOLQ
