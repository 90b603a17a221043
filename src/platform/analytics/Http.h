#pragma once
// One HTTP exchange over libcurl, for the worker threads of the stand-ins (never the main thread:
// it blocks until the answer, the timeout or a cancel). Redirects are not followed; loopback
// addresses never go through a proxy. Nothing here logs: addresses may carry credentials, so
// callers report failures by `error` and `status` only.

#include <atomic>
#include <cstddef>
#include <string>
#include <vector>

namespace hw::platform {

struct HttpRequest {
    std::string method = "GET";  ///< "GET" or "POST"
    std::string url;
    std::string body;                  ///< POST only
    std::vector<std::string> headers;  ///< "Name: value"
    long timeoutMs = 10'000;           ///< the whole exchange, connection included
    size_t maxResponseBytes = 1 << 20; ///< a longer body fails the exchange
};

struct HttpResponse {
    long status = 0;          ///< the HTTP status; 0 when none came back
    std::string body;
    std::string retryAfter;   ///< the Retry-After header, as sent
    std::string error;        ///< why no status came back (timeout, refused, ...); else empty
    bool canceled = false;

    bool ok() const { return error.empty() && status >= 200 && status < 300; }
};

/// Sets libcurl up for the process; call once from the main thread before any worker sends
/// (every stand-in constructor does; later calls do nothing).
void InitHttp();

/// Sends `request` and waits for the answer. `cancel`, when given, is polled while waiting: once
/// it is true the exchange ends within about a second, with `canceled` set.
HttpResponse HttpSend(const HttpRequest& request, const std::atomic<bool>* cancel = nullptr);

/// Seconds to wait from a Retry-After value (delay seconds or an HTTP date), or -1 when it is
/// neither. `now` is seconds since the Unix epoch.
long long RetryAfterSeconds(const std::string& value, long long now);

}  // namespace hw::platform
