/*
 * Reads a collector's settings, builds the HTTP request for a batch of events and decides from
 * each answer whether the batch is finished or must be sent again. The settings feed both later
 * steps: BatchRequest takes the address, key and timeout, and Retry takes the two wait limits.
 * Retry keeps the current wait and whether a run of failures is under way, so one object has to
 * see the answers of one sender in turn.
 */
#include "platform/analytics/CollectorSettings.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <ctime>

#include <nlohmann/json.hpp>

#include "platform/PlatformSettings.h"

namespace hw::platform {

namespace {

// The value is checked as int64_t before it is narrowed to T, so each caller's max must fit T; the
// largest one used for a long, 86,400,000, fits even in 32 bits.
template <typename T>
T ReadPositive(const PlatformSettings& s, const std::string& key, T fallback, int64_t max) {
    const int64_t v = s.Int(key, static_cast<int64_t>(fallback));
    if (v <= 0 || v > max) {
        spdlog::warn("{}: {}: expected a whole number from 1 to {}; using the default",
                     s.source(), key, max);
        return fallback;
    }
    return static_cast<T>(v);
}

}  // namespace

CollectorSettings CollectorSettings::Read(const PlatformSettings& s, std::string_view section) {
    const std::string p = std::string(section) + ".";
    CollectorSettings c;
    c.url = s.String(p + "collectorUrl", "");
    c.apiKey = s.String(p + "apiKey", "");
    c.appId = s.String(p + "appId", "");
    c.batchSize = ReadPositive<int>(s, p + "batchSize", c.batchSize, 10'000);
    c.timeoutMs = ReadPositive<long>(s, p + "timeoutMs", c.timeoutMs, 600'000);
    c.retryInitialMs = ReadPositive<long>(s, p + "retryInitialMs", c.retryInitialMs, 3'600'000);
    c.retryMaxMs = ReadPositive<long>(s, p + "retryMaxMs", c.retryMaxMs, 86'400'000);
    // Keeps the ceiling from falling below the first wait: an initial 120,000 ms with the default
    // maximum of 60,000 raises the maximum to 120,000.
    c.retryMaxMs = std::max(c.retryMaxMs, c.retryInitialMs);
    c.outboxMaxBytes =
        ReadPositive<uint64_t>(s, p + "outboxMaxBytes", c.outboxMaxBytes, int64_t{1} << 40);
    return c;
}

namespace collector {

HttpRequest BatchRequest(const CollectorSettings& settings, const std::string& sdk,
                         const std::vector<std::string>& lines) {
    // dump() quotes and escapes the two names, whereas the event lines are spliced in as they are,
    // so each must already be one complete JSON value.
    std::string body = R"({"app":)" + nlohmann::json(settings.appId).dump() + R"(,"sdk":)" +
                       nlohmann::json(sdk).dump() + R"(,"events":[)";
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) body.push_back(',');
        body += lines[i];
    }
    body += "]}";
    HttpRequest request;
    request.method = "POST";
    request.url = settings.url;
    request.body = std::move(body);
    request.timeoutMs = settings.timeoutMs;
    request.maxResponseBytes = kMaxAnswerBytes;
    request.headers.push_back("Content-Type: application/json");
    if (!settings.apiKey.empty())
        request.headers.push_back("Authorization: Bearer " + settings.apiKey);
    return request;
}

Retry::Retry(const CollectorSettings& settings, std::string sdk)
    : initialMs_(settings.retryInitialMs),
      maxMs_(settings.retryMaxMs),
      sdk_(std::move(sdk)),
      backoffMs_(settings.retryInitialMs) {}

bool Retry::Answered(const HttpResponse& response, size_t events, long* waitMs) {
    // A refusal counts only when there is no transport error; otherwise the batch is kept. Both
    // outcomes here reset the wait, since the collector did answer.
    if (response.ok() || (response.error.empty() && Refused(response.status))) {
        if (!response.ok())
            spdlog::error("{} collector: refused a batch of {} events (HTTP {}); dropped", sdk_,
                          events, response.status);
        if (failing_ && response.ok())
            spdlog::info("{} collector: reachable again; sending the kept events", sdk_);
        failing_ = false;
        backoffMs_ = initialMs_;
        return true;
    }
    if (!failing_) {
        failing_ = true;
        const std::string why = !response.error.empty()
                                    ? response.error
                                    : "HTTP " + std::to_string(response.status);
        spdlog::warn("{} collector: cannot send events ({}); they are kept and sent later", sdk_,
                     why);
    }
    // In 64 bits: the page's `long` is 32, and a far Retry-After must not wrap to no wait.
    long long wait = backoffMs_;
    // A negative result means there is no usable Retry-After, and the backoff alone decides.
    const long long asked = RetryAfterSeconds(response.retryAfter, std::time(nullptr));
    // Retry-After can only lengthen the wait, and capping it before the multiplication keeps the
    // product in range. With a backoff of 4,000 ms, an asked 20 s gives 20,000 ms, while 120 s is
    // cut to the default ceiling of 60,000.
    if (asked >= 0) wait = std::max(wait, std::min(asked, 1LL << 40) * 1000);
    *waitMs = static_cast<long>(std::min<long long>(wait, maxMs_));
    // With the defaults the waits run 1, 2, 4, 8, 16, 32 and then 60 s. The step doubles whatever
    // Retry-After asked for.
    backoffMs_ = std::min(backoffMs_ * 2, maxMs_);
    return false;
}

}  // namespace collector
}  // namespace hw::platform
