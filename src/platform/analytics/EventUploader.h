#pragma once
// EventUploader: sends the events of one SDK stand-in to a collector over HTTP, from a worker
// thread of its own. Every event is first kept in an EventOutbox on disk; the worker posts them
// in order, in batches, and moves the outbox on only when the collector answered 2xx. A failed
// batch (no connection, a timeout, an HTTP error) is sent again after a back-off that doubles
// up to a ceiling (or what Retry-After asks), with the same event ids, so a collector that
// drops ids it has seen gets every event exactly once. The first failure of a run of failures
// is logged, and the recovery; the address and the key never are.
//
// Destroying the uploader stops the worker promptly (an exchange in flight is abandoned within
// about a second); what was not acknowledged stays on disk and goes out with the next one.
//
// The browser build has no threads: its uploader (src/platform/web/WebEventUploader.cpp) keeps
// this interface and these rules, and sends from the browser's event loop instead.
//
// Request: POST <url>, "Content-Type: application/json", "Authorization: Bearer <apiKey>" when a
// key is set, body {"app": <appId>, "sdk": <tag>, "events": [<event record>, ...]}.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "platform/analytics/CollectorSettings.h"
#include "platform/analytics/EventOutbox.h"

namespace hw::platform {

class EventUploader {
  public:
    /// Starts the worker; events left in `outboxFolder` by an earlier run go out first.
    EventUploader(CollectorSettings settings, std::filesystem::path outboxFolder, std::string sdk);
    ~EventUploader();
    EventUploader(const EventUploader&) = delete;
    EventUploader& operator=(const EventUploader&) = delete;

    /// Keeps one event record (a JSON line) for the collector and wakes the worker. Any thread.
    void Enqueue(std::string_view line);

    /// Waits until every kept event was acknowledged; false on timeout. For tests and tools.
    bool WaitUntilIdle(std::chrono::milliseconds timeout);

  private:
#ifdef __EMSCRIPTEN__
    struct Core;
    std::shared_ptr<Core> core_;  ///< what the browser's scheduled calls reach, while it lives
#else
    void Run();
    /// Sleeps `ms` unless stopped first; false when stopped.
    bool Sleep(long ms);

    CollectorSettings settings_;
    std::string sdk_;
    EventOutbox outbox_;
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    std::condition_variable wake_;
    bool woken_ = false;
    std::thread worker_;
#endif
};

}  // namespace hw::platform
