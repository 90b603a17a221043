/*
 * Moves lines from the disk outbox to the collector on one worker thread. Enqueue stores a line
 * and sets woken_; Run reads a batch, posts it and acknowledges it when the retry logic accepts
 * the answer, or else waits and reads the same position again. The mutex guards the wake-up state,
 * while the outbox has its own lock.
 */
#include "platform/analytics/EventUploader.h"

#include "platform/analytics/Http.h"

namespace hw::platform {

EventUploader::EventUploader(CollectorSettings settings, std::filesystem::path outboxFolder,
                             std::string sdk)
    : settings_(std::move(settings)),
      sdk_(std::move(sdk)),
      outbox_(std::move(outboxFolder), settings_.outboxMaxBytes) {
    InitHttp();
    // Started last, because Run uses the settings, the outbox and the wake-up members at once.
    worker_ = std::thread([this] { Run(); });
}

EventUploader::~EventUploader() {
    {
        std::lock_guard lock(mutex_);
        // Set under the mutex so that the worker cannot miss the notification between testing
        // stop_ and going to sleep.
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
    // The condition tests stop_ alone, so new events do not cut a back-off short.
    return !wake_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return stop_.load(); });
}

void EventUploader::Run() {
    collector::Retry retry(settings_, sdk_);
    while (!stop_) {
        EventOutbox::Batch batch = outbox_.Next(static_cast<size_t>(settings_.batchSize),
                                                collector::kMaxBatchBytes);
        if (batch.empty()) {
            // Only damaged lines or finished segments were passed over: record that.
            if (!(batch.end == outbox_.acknowledged())) outbox_.Acknowledge(batch.end);
            std::unique_lock lock(mutex_);
            // woken_ remembers an event stored after Next looked but before this wait began, which
            // would otherwise sit until the next Enqueue.
            wake_.wait(lock, [this] { return stop_.load() || woken_; });
            woken_ = false;
            continue;
        }

        const HttpRequest request = collector::BatchRequest(settings_, sdk_, batch.lines);
        const HttpResponse response = HttpSend(request, &stop_);
        if (stop_) break;

        long waitMs = 0;
        if (retry.Answered(response, batch.lines.size(), &waitMs)) {
            outbox_.Acknowledge(batch.end);
            continue;
        }
        if (!Sleep(waitMs)) break;
    }
}

}  // namespace hw::platform
