#include "platform/analytics/EventUploader.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <ctime>

#include <nlohmann/json.hpp>

#include "platform/PlatformSettings.h"
#include "platform/analytics/Http.h"

namespace hw::platform {

namespace {

constexpr size_t kMaxBatchBytes = 512 * 1024;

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

// An answer that says the batch itself is unacceptable: sending it again can never succeed,
// and holding it would stop every later event.
bool Refused(long status) {
    return status == 400 || status == 413 || status == 422;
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
    c.retryMaxMs = std::max(c.retryMaxMs, c.retryInitialMs);
    c.outboxMaxBytes =
        ReadPositive<uint64_t>(s, p + "outboxMaxBytes", c.outboxMaxBytes, int64_t{1} << 40);
    return c;
}

EventUploader::EventUploader(CollectorSettings settings, std::filesystem::path outboxFolder,
                             std::string sdk)
    : settings_(std::move(settings)),
      sdk_(std::move(sdk)),
      outbox_(std::move(outboxFolder), settings_.outboxMaxBytes) {
    InitHttp();
    worker_ = std::thread([this] { Run(); });
}

EventUploader::~EventUploader() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
}

void EventUploader::Enqueue(std::string_view line) {
    if (!outbox_.Append(line)) return;
    {
        std::lock_guard lock(mutex_);
        woken_ = true;
    }
    wake_.notify_all();
}

bool EventUploader::WaitUntilIdle(std::chrono::milliseconds timeout) {
    const auto until = std::chrono::steady_clock::now() + timeout;
    while (!outbox_.Empty()) {
        if (std::chrono::steady_clock::now() >= until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

bool EventUploader::Sleep(long ms) {
    std::unique_lock lock(mutex_);
    return !wake_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return stop_.load(); });
}

void EventUploader::Run() {
    long backoffMs = settings_.retryInitialMs;
    bool failing = false;
    while (!stop_) {
        EventOutbox::Batch batch = outbox_.Next(static_cast<size_t>(settings_.batchSize),
                                                kMaxBatchBytes);
        if (batch.empty()) {
            // Only damaged lines or finished segments were passed over: record that.
            if (!(batch.end == outbox_.acknowledged())) outbox_.Acknowledge(batch.end);
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stop_.load() || woken_; });
            woken_ = false;
            continue;
        }

        std::string body = R"({"app":)" + nlohmann::json(settings_.appId).dump() +
                           R"(,"sdk":)" + nlohmann::json(sdk_).dump() + R"(,"events":[)";
        for (size_t i = 0; i < batch.lines.size(); ++i) {
            if (i > 0) body.push_back(',');
            body += batch.lines[i];
        }
        body += "]}";
        HttpRequest request;
        request.method = "POST";
        request.url = settings_.url;
        request.body = std::move(body);
        request.timeoutMs = settings_.timeoutMs;
        request.maxResponseBytes = 64 * 1024;
        request.headers.push_back("Content-Type: application/json");
        if (!settings_.apiKey.empty())
            request.headers.push_back("Authorization: Bearer " + settings_.apiKey);
        const HttpResponse response = HttpSend(request, &stop_);
        if (stop_) break;

        if (response.ok() || (response.error.empty() && Refused(response.status))) {
            if (!response.ok())
                spdlog::error("{} collector: refused a batch of {} events (HTTP {}); dropped",
                              sdk_, batch.lines.size(), response.status);
            outbox_.Acknowledge(batch.end);
            if (failing && response.ok())
                spdlog::info("{} collector: reachable again; sending the kept events", sdk_);
            failing = false;
            backoffMs = settings_.retryInitialMs;
            continue;
        }
        if (!failing) {
            failing = true;
            const std::string why = !response.error.empty()
                                        ? response.error
                                        : "HTTP " + std::to_string(response.status);
            spdlog::warn("{} collector: cannot send events ({}); they are kept and sent later",
                         sdk_, why);
        }
        long waitMs = backoffMs;
        const long long asked = RetryAfterSeconds(response.retryAfter, std::time(nullptr));
        if (asked >= 0) waitMs = std::max<long long>(waitMs, asked * 1000);
        waitMs = std::min(waitMs, settings_.retryMaxMs);
        if (!Sleep(waitMs)) break;
        backoffMs = std::min(backoffMs * 2, settings_.retryMaxMs);
    }
}

}  // namespace hw::platform
