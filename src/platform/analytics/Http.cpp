/*
 * Runs one blocking HTTP exchange through libcurl and turns its outcome into an HttpResponse.
 * HttpSend sets up a handle whose callbacks share an Exchange: OnBody collects the body up to a
 * limit, OnHeader picks out Retry-After, and OnProgress watches the cancel flag. A transport
 * failure is reported as text in error with status 0, while an HTTP status such as 500 counts as a
 * completed exchange. RetryAfterSeconds then turns the header's text into a wait.
 */
#include "platform/analytics/Http.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <mutex>

namespace hw::platform {

namespace {

// Lives on HttpSend's stack; the callbacks may keep using the pointer because curl_easy_perform
// returns only after the last of them. A null cancel means the exchange cannot be canceled.
struct Exchange {
    HttpResponse* response;
    size_t maxBytes;
    const std::atomic<bool>* cancel;
    bool tooLarge = false;
};

size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto* x = static_cast<Exchange*>(user);
    const size_t n = size * count;
    // Checked before appending, so the body never passes the limit: with 900 of 1000 bytes held, a
    // piece of 100 is taken and one of 101 ends the transfer. tooLarge tells this apart from other
    // write errors.
    if (x->response->body.size() + n > x->maxBytes) {
        x->tooLarge = true;
        return 0;  // ends the transfer with a write error
    }
    x->response->body.append(data, n);
    return n;
}

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) !=
            std::tolower(static_cast<unsigned char>(prefix[i])))
            return false;
    return true;
}

std::string Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return std::string(s);
}

size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    auto* x = static_cast<Exchange*>(user);
    const size_t n = size * count;
    std::string_view line(data, n);
    // A status line starts each response (an interim "100 Continue" included): headers of an
    // earlier one must not leak into the final answer.
    if (StartsWithNoCase(line, "HTTP/")) x->response->retryAfter.clear();
    constexpr std::string_view kRetryAfter = "retry-after:";
    // Header names ignore case, and the line still carries its line ending, which Trim removes:
    // "Retry-After: 120" is kept as "120".
    if (StartsWithNoCase(line, kRetryAfter))
        x->response->retryAfter = Trim(line.substr(kRetryAfter.size()));
    return n;
}

int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto* x = static_cast<Exchange*>(user);
    // A nonzero result makes curl end the transfer with CURLE_ABORTED_BY_CALLBACK, which HttpSend
    // reports as canceled.
    return x->cancel != nullptr && x->cancel->load() ? 1 : 0;
}

}  // namespace

void InitHttp() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

HttpResponse HttpSend(const HttpRequest& request, const std::atomic<bool>* cancel) {
    InitHttp();
    HttpResponse response;
    CURL* curl = curl_easy_init();
    if (curl == nullptr) {
        response.error = "cannot start an HTTP exchange";
        return response;
    }
    Exchange x{&response, request.maxResponseBytes, cancel};
    curl_slist* headers = nullptr;
    for (const std::string& h : request.headers) headers = curl_slist_append(headers, h.c_str());
    // Without this curl waits for "100 Continue" before sending larger bodies.
    headers = curl_slist_append(headers, "Expect:");

    curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    // A redirect comes back as its 3xx status, so the request's headers are not sent on to the
    // address it names.
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    // Loopback addresses are reached directly even when the environment sets a proxy.
    curl_easy_setopt(curl, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
    // Signals are not safe on worker threads; timeouts then rely on curl's own resolver.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, request.timeoutMs);
    // The total limit already includes connecting, so with 5000 ms the exchange ends after 5
    // seconds, not 10.
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, request.timeoutMs);
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &OnBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &x);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, &OnHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &x);
    // Progress callbacks are off by default; without this OnProgress would not run and cancel
    // would have no effect.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &OnProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &x);
    if (request.method == "POST") {
        curl_easy_setopt(curl, CURLOPT_POST, 1L);
        // curl keeps this pointer without copying the body, so request must stay unchanged until
        // the transfer ends. The explicit size lets the body contain zero bytes.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.data());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE,
                         static_cast<curl_off_t>(request.body.size()));
    } else {
        curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    }

    const CURLcode code = curl_easy_perform(curl);
    if (code == CURLE_OK) {
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response.status);
    } else if (code == CURLE_ABORTED_BY_CALLBACK) {
        response.canceled = true;
        response.error = "canceled";
    } else if (x.tooLarge) {
        response.error = "the answer is larger than " + std::to_string(request.maxResponseBytes) +
                         " bytes";
    } else {
        // The library's text names the kind of failure, never the address.
        response.error = curl_easy_strerror(code);
    }
    // Any failure drops a partly received body and status, so a caller cannot take them for an
    // answer.
    if (!response.error.empty()) {
        response.status = 0;
        response.body.clear();
    }
    // curl does not copy the header list, so it is freed only after the transfer.
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    return response;
}

// Returns -1 when there is no usable value. "120" gives 120 and "-5" gives -1; a date 90 seconds
// after now gives 90, and a past date gives 0.
long long RetryAfterSeconds(const std::string& value, long long now) {
    const std::string v = Trim(value);
    if (v.empty()) return -1;
    long long seconds = 0;
    auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), seconds);
    if (ec == std::errc() && end == v.data() + v.size()) return seconds >= 0 ? seconds : -1;
    const time_t when = curl_getdate(v.c_str(), nullptr);
    if (when == -1) return -1;
    return std::max<long long>(0, static_cast<long long>(when) - now);
}

}  // namespace hw::platform
