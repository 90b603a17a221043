#pragma once
// DesktopAnalytics: the analytics SDK on the desktop. The dependency check always reports
// Available (there is nothing to install); every event becomes one record in the event log,
// tagged "analytics", and, when a collector is configured, goes to it through an uploader.
//
// Record: {"id", "time", "sdk": "analytics", "event": name} plus, for an event with parameters,
// "params": {name: value, ...} in the order given (strings, numbers).

#include <memory>
#include <string>
#include <vector>

#include "platform/analytics/IAnalytics.h"

namespace hw::platform {

class EventLog;
class EventUploader;
class MainThreadQueue;

class DesktopAnalytics : public IAnalytics {
  public:
    /// `uploader` may be null (no collector).
    DesktopAnalytics(MainThreadQueue& mainThread, std::shared_ptr<EventLog> log,
                     std::unique_ptr<EventUploader> uploader);
    ~DesktopAnalytics() override;

    void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> onDone) override;
    void LogEvent(const std::string& name) override;
    void LogEvent(const std::string& name,
                  const std::vector<AnalyticsParameter>& parameters) override;

    EventUploader* uploader() { return uploader_.get(); }

  private:
    void Record(const std::string& name, const std::vector<AnalyticsParameter>* parameters);

    MainThreadQueue& mainThread_;
    std::shared_ptr<EventLog> log_;
    std::unique_ptr<EventUploader> uploader_;
};

}  // namespace hw::platform
