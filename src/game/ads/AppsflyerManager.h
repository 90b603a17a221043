#pragma once
// AppsflyerManager: hands the game's named events to the attribution SDK. Every event goes out
// with one parameter: its own name, mapped to the given value (the analytics sender passes "").
// The SDK itself is started by its own scene component.

#include <map>
#include <string>

namespace VOLQ {

class AppsflyerManager {
  public:
    /// The one map reused for every attribution event. Only the main thread sends events, one at
    /// a time, so sharing it is safe.
    static inline std::map<std::string, std::string> eventsSend;

    /// Clears `eventsSend`, puts `placement` → `param` in it and sends the attribution event
    /// `placement` with it. Does nothing more when no attribution SDK is in use.
    static void LogEvent(const std::string& placement, const std::string& param);
};

}  // namespace VOLQ
