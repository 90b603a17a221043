#pragma once
// What an EventUploader needs to know about its collector, and the rules of the exchange that
// every uploader follows whatever carries it (a worker thread on the desktop, the browser's
// event loop in the page): the batch's request, which answers drop a batch, how long to wait
// before the next attempt.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/analytics/Http.h"

namespace hw::platform {

class PlatformSettings;

struct CollectorSettings {
    std::string url;     ///< empty: no collector
    std::string apiKey;  ///< secret
    std::string appId;
    int batchSize = 50;
    long timeoutMs = 10'000;
    long retryInitialMs = 1'000;
    long retryMaxMs = 60'000;
    uint64_t outboxMaxBytes = 8u << 20;

    /// "<section>.collectorUrl", ".apiKey", ".appId", ".batchSize", ".timeoutMs",
    /// ".retryInitialMs", ".retryMaxMs", ".outboxMaxBytes"; a value out of range is warned
    /// about, naming the key, and the default used.
    static CollectorSettings Read(const PlatformSettings& settings, std::string_view section);
};

namespace collector {

/// A batch's body stays about this small, whatever the batch size.
inline constexpr size_t kMaxBatchBytes = 512 * 1024;
/// The collector's answer is not read; a longer one fails the exchange.
inline constexpr size_t kMaxAnswerBytes = 64 * 1024;

/// POST <url> of {"app": <appId>, "sdk": <sdk>, "events": [<lines>...]}, with the key as a
/// bearer token when one is set.
HttpRequest BatchRequest(const CollectorSettings& settings, const std::string& sdk,
                         const std::vector<std::string>& lines);

/// An answer that says the batch itself is unacceptable: sending it again can never succeed,
/// and holding it would stop every later event.
inline bool Refused(long status) {
    return status == 400 || status == 413 || status == 422;
}

/// What an answer to a batch means for the sender: the batch is done with (acknowledge it), or
/// it is kept and sent again after a wait that doubles from `retryInitialMs` up to
/// `retryMaxMs` (or what Retry-After asks, within that ceiling). Logs the first failure of a run
/// of failures, the recovery and a refused batch; never the address or the key.
class Retry {
  public:
    Retry(const CollectorSettings& settings, std::string sdk);

    /// True: acknowledge the batch of `events` events. False: send it again in `*waitMs`.
    bool Answered(const HttpResponse& response, size_t events, long* waitMs);

  private:
    long initialMs_;
    long maxMs_;
    std::string sdk_;
    long backoffMs_;
    bool failing_ = false;
};

}  // namespace collector
}  // namespace hw::platform
