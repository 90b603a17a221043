#pragma once
// The attribution SDK as the game uses it: named events with a string map, and ad revenue.

#include <map>
#include <string>
#include <vector>
#include <utility>

namespace hw::platform {

enum class MediationNetwork { IronSource, Other };

/// Parameters in the order the caller put them in.
using AttributionParams = std::vector<std::pair<std::string, std::string>>;

class IAttribution {
  public:
    virtual ~IAttribution() = default;

    virtual void SendEvent(const std::string& name, const AttributionParams& values) = 0;
    virtual void StartAdRevenue() = 0;
    virtual void LogAdRevenue(const std::string& monetizationNetwork,
                              MediationNetwork mediationNetwork, double revenue,
                              const std::string& currency,
                              const AttributionParams& additionalParameters) = 0;
};

}  // namespace hw::platform
