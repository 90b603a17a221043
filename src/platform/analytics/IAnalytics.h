#pragma once
// The analytics SDK as the game uses it: a dependency check, then named events with or without
// parameters. Completions are always continued on the main thread by the implementation.

#include <functional>
#include <string>
#include <variant>
#include <vector>

namespace hw::platform {

enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdaterequired,
    UnavailableUpdating,
    UnavailableOther,
};

const char* ToString(DependencyStatus status);

struct AnalyticsParameter {
    std::string name;
    std::variant<std::string, double, int64_t> value;
};

class IAnalytics {
  public:
    virtual ~IAnalytics() = default;

    virtual void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> onDone) = 0;
    virtual void LogEvent(const std::string& name) = 0;
    virtual void LogEvent(const std::string& name,
                          const std::vector<AnalyticsParameter>& parameters) = 0;
};

}  // namespace hw::platform
