/*
 * Turns each attribution call into one JSON record, serialized to a single line. Keep then gives
 * that same line to the shared event log and to the uploader, either of which may be absent. Calls
 * hold no state between them apart from a flag for ad revenue having been started.
 */
#include "platform/attribution/DesktopAttribution.h"

#include <spdlog/spdlog.h>

#include "platform/analytics/EventLog.h"
#include "platform/analytics/EventUploader.h"

namespace hw::platform {

namespace {

nlohmann::ordered_json ToJson(const AttributionParams& values) {
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    // Keys keep the order of first insertion, and a repeated key takes the last value: a=1, b=2,
    // a=3 becomes {"a":"3","b":"2"}.
    for (const auto& [key, value] : values) j[key] = value;
    return j;
}

}  // namespace

const char* ToString(MediationNetwork network) {
    switch (network) {
        case MediationNetwork::IronSource: return "IronSource";
        case MediationNetwork::Other: return "Other";
    }
    return "Other";
}

DesktopAttribution::DesktopAttribution(std::shared_ptr<EventLog> log,
                                       std::unique_ptr<EventUploader> uploader)
    : log_(std::move(log)), uploader_(std::move(uploader)) {}

// Defined here because the header only forward-declares EventUploader, and unique_ptr needs the
// complete type to delete it.
DesktopAttribution::~DesktopAttribution() = default;

void DesktopAttribution::SendEvent(const std::string& name, const AttributionParams& values) {
    nlohmann::ordered_json record = EventLog::NewRecord("attribution");
    record["event"] = name;
    record["params"] = ToJson(values);
    Keep(EventLog::Line(record));
}

void DesktopAttribution::StartAdRevenue() {
    // Only sets the flag; LogAdRevenue does not consult it.
    adRevenueStarted_ = true;
}

void DesktopAttribution::LogAdRevenue(const std::string& monetizationNetwork,
                                      MediationNetwork mediationNetwork, double revenue,
                                      const std::string& currency,
                                      const AttributionParams& additionalParameters) {
    nlohmann::ordered_json record = EventLog::NewRecord("attribution");
    nlohmann::ordered_json r;
    r["monetizationNetwork"] = monetizationNetwork;
    r["mediationNetwork"] = ToString(mediationNetwork);
    r["revenue"] = revenue;
    r["currency"] = currency;
    r["params"] = ToJson(additionalParameters);
    record["adRevenue"] = std::move(r);
    Keep(EventLog::Line(record));
}

void DesktopAttribution::Keep(const std::string& line) {
    if (log_) log_->Append(line);
    if (uploader_) uploader_->Enqueue(line);
}

}  // namespace hw::platform
