/*
 * Turns each analytics event into a single JSON line and hands that same line to the local log and
 * to the uploader, either of which may be absent. Both LogEvent overloads meet in Record, and the
 * dependency check answers through the main-thread queue.
 */
#include "platform/analytics/DesktopAnalytics.h"

#include <spdlog/spdlog.h>

#include "platform/MainThreadQueue.h"
#include "platform/analytics/EventLog.h"
#include "platform/analytics/EventUploader.h"

namespace hw::platform {

DesktopAnalytics::DesktopAnalytics(MainThreadQueue& mainThread, std::shared_ptr<EventLog> log,
                                   std::unique_ptr<EventUploader> uploader)
    : mainThread_(mainThread), log_(std::move(log)), uploader_(std::move(uploader)) {}

// Defined here because the header only forward-declares EventUploader, and unique_ptr needs the
// complete type to delete it.
DesktopAnalytics::~DesktopAnalytics() = default;

void DesktopAnalytics::CheckAndFixDependenciesAsync(
    std::function<void(DependencyStatus)> onDone) {
    if (!onDone) return;
    // Asynchronous as on a phone: the answer arrives in a later frame, never inside this call.
    mainThread_.Post([onDone = std::move(onDone)] { onDone(DependencyStatus::Available); });
}

void DesktopAnalytics::LogEvent(const std::string& name) {
    Record(name, nullptr);
}

void DesktopAnalytics::LogEvent(const std::string& name,
                                const std::vector<AnalyticsParameter>& parameters) {
    Record(name, &parameters);
}

void DesktopAnalytics::Record(const std::string& name,
                              const std::vector<AnalyticsParameter>* parameters) {
    spdlog::info("analytics: {}", name);
    nlohmann::ordered_json record = EventLog::NewRecord("analytics");
    record["event"] = name;
    // A null pointer leaves "params" out, while an empty list still writes an empty object. If a
    // name occurs twice, the later value replaces the earlier one.
    if (parameters != nullptr) {
        nlohmann::ordered_json params = nlohmann::ordered_json::object();
        for (const AnalyticsParameter& p : *parameters)
            std::visit([&](const auto& v) { params[p.name] = v; }, p.value);
        record["params"] = std::move(params);
    }
    // Serialised once, so the log and the collector receive identical text for the event.
    const std::string line = EventLog::Line(record);
    if (log_) log_->Append(line);
    if (uploader_) uploader_->Enqueue(line);
}

}  // namespace hw::platform
