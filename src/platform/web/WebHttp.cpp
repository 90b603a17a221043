// The browser's HTTP client behind the stand-ins' HttpSend. The web build has no threads, so
// the exchange is the browser's synchronous XMLHttpRequest: it holds the page while it waits,
// which the stand-ins accept because they send only when an address is configured (the shipped
// web settings leave every address empty). The browser applies its own rules on top: the
// address must allow this page's origin (CORS), redirects are followed by the browser.
#include <emscripten.h>

#include <charconv>
#include <cstdlib>
#include <string>

#include "platform/analytics/Http.h"

namespace {

// Returns the status (0: no answer), and fills *body, *retryAfter and *error with malloc'ed text.
EM_JS(int, hw_web_http_send,
      (const char* method, const char* url, const char* body, const char* headers,
       int maxBytes, char** outBody, char** outRetryAfter, char** outError), {
    function give(ptr, text) {
        const size = lengthBytesUTF8(text) + 1;
        const mem = _malloc(size);
        stringToUTF8(text, mem, size);
        HEAPU32[ptr >> 2] = mem;
    }
    let status = 0, text = "", retry = "", error = "";
    try {
        const xhr = new XMLHttpRequest();
        xhr.open(UTF8ToString(method), UTF8ToString(url), false);
        for (const line of UTF8ToString(headers).split("\n")) {
            const colon = line.indexOf(":");
            if (colon > 0) xhr.setRequestHeader(line.slice(0, colon).trim(), line.slice(colon + 1).trim());
        }
        xhr.send(UTF8ToString(method) === "POST" ? UTF8ToString(body) : null);
        status = xhr.status;
        text = xhr.responseText || "";
        retry = xhr.getResponseHeader("Retry-After") || "";
        if (status === 0) error = "no answer (network or CORS)";
        else if (lengthBytesUTF8(text) > maxBytes) { status = 0; text = ""; error = "answer too long"; }
    } catch (e) {
        status = 0;
        error = "no connection";
    }
    give(outBody, text);
    give(outRetryAfter, retry);
    give(outError, error);
    return status;
});

// Seconds since the epoch of an HTTP date, or -1.
EM_JS(double, hw_web_parse_http_date, (const char* text), {
    const ms = Date.parse(UTF8ToString(text));
    return isNaN(ms) ? -1 : Math.floor(ms / 1000);
});

std::string Take(char* text) {
    std::string out = text ? text : "";
    std::free(text);
    return out;
}

}  // namespace

namespace hw::platform {

void InitHttp() {}

HttpResponse HttpSend(const HttpRequest& request, const std::atomic<bool>* cancel) {
    HttpResponse response;
    if (cancel != nullptr && cancel->load()) {
        response.canceled = true;
        response.error = "canceled";
        return response;
    }
    std::string headers;
    for (const std::string& h : request.headers) headers += h + "\n";
    char* body = nullptr;
    char* retryAfter = nullptr;
    char* error = nullptr;
    const int max = request.maxResponseBytes > 0x7fffffff ? 0x7fffffff : int(request.maxResponseBytes);
    response.status = hw_web_http_send(request.method.c_str(), request.url.c_str(),
                                       request.body.c_str(), headers.c_str(), max, &body,
                                       &retryAfter, &error);
    response.body = Take(body);
    response.retryAfter = Take(retryAfter);
    response.error = Take(error);
    return response;
}

long long RetryAfterSeconds(const std::string& value, long long now) {
    size_t first = value.find_first_not_of(" \t");
    if (first == std::string::npos) return -1;
    size_t last = value.find_last_not_of(" \t");
    const std::string v = value.substr(first, last - first + 1);
    long long seconds = 0;
    auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), seconds);
    if (ec == std::errc() && end == v.data() + v.size()) return seconds >= 0 ? seconds : -1;
    const double when = hw_web_parse_http_date(v.c_str());
    if (when < 0) return -1;
    return static_cast<long long>(when) > now ? static_cast<long long>(when) - now : 0;
}

}  // namespace hw::platform
