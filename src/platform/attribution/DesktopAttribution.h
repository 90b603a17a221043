#pragma once
// DesktopAttribution: the attribution SDK on the desktop. Named events and ad revenue become
// records in the shared event log, tagged "attribution", and go to the attribution collector
// when one is configured.
//
// Event record:   {"id", "time", "sdk": "attribution", "event": name, "params": {key: value}}
// Revenue record: {"id", "time", "sdk": "attribution", "adRevenue": {"monetizationNetwork",
//                  "mediationNetwork", "revenue", "currency", "params": {key: value}}}

#include <memory>
#include <string>

#include "platform/attribution/IAttribution.h"

namespace hw::platform {

class EventLog;
class EventUploader;

class DesktopAttribution : public IAttribution {
  public:
    /// `uploader` may be null (no collector).
    DesktopAttribution(std::shared_ptr<EventLog> log, std::unique_ptr<EventUploader> uploader);
    ~DesktopAttribution() override;

    void SendEvent(const std::string& name, const AttributionParams& values) override;
    void StartAdRevenue() override;
    void LogAdRevenue(const std::string& monetizationNetwork, MediationNetwork mediationNetwork,
                      double revenue, const std::string& currency,
                      const AttributionParams& additionalParameters) override;

    EventUploader* uploader() { return uploader_.get(); }
    bool adRevenueStarted() const { return adRevenueStarted_; }

  private:
    void Keep(const std::string& line);

    std::shared_ptr<EventLog> log_;
    std::unique_ptr<EventUploader> uploader_;
    bool adRevenueStarted_ = false;
};

const char* ToString(MediationNetwork network);

}  // namespace hw::platform
