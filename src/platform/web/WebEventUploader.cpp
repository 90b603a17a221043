// The web build's EventUploader. The page has no threads, and the frame must never wait for the
// collector: Enqueue only keeps the event in the outbox and, when nothing is under way, asks the
// browser's event loop for a call. That call posts one batch with the browser's asynchronous
// fetch and returns at once; the answer arrives as a later call, which acknowledges the batch
// and asks for the next, or asks for a call after the back-off. One batch is in flight at a time.
//
// The browser's scheduled calls and fetches cannot be withdrawn, so none of them holds the
// uploader: each carries a weak handle to its state and does nothing once the uploader is gone.
// A fetch still in flight then runs to its end and is only released (closing it early would
// leave the browser writing into freed memory); what was not acknowledged stays in the outbox.
#include "platform/analytics/EventUploader.h"

#include <emscripten.h>
#include <emscripten/fetch.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// True for an absolute http or https address the browser can parse (a malformed one would make
// the browser throw inside the fetch).
EM_JS(int, hw_web_collector_url_ok, (const char* text), {
    try {
        const url = new URL(UTF8ToString(text));
        return url.protocol === "http:" || url.protocol === "https:" ? 1 : 0;
    } catch (e) {
        return 0;
    }
});

// The Retry-After value among the answer's header lines, or "". The collector must expose the
// header to the page (Access-Control-Expose-Headers) for the browser to show it.
std::string RetryAfterOf(const std::string& headers) {
    size_t start = 0;
    while (start < headers.size()) {
        size_t end = headers.find('\n', start);
        if (end == std::string::npos) end = headers.size();
        std::string line = headers.substr(start, end - start);
        start = end + 1;
        const size_t colon = line.find(':');
        if (colon == std::string::npos) continue;
        std::string name = line.substr(0, colon);
        for (char& c : name) c = char(std::tolower(static_cast<unsigned char>(c)));
        if (name != "retry-after") continue;
        std::string value = line.substr(colon + 1);
        while (!value.empty() && (value.back() == '\r' || value.back() == ' ')) value.pop_back();
        return value.substr(std::min(value.find_first_not_of(' '), value.size()));
    }
    return "";
}

}  // namespace

namespace hw::platform {

struct EventUploader::Core {
    Core(CollectorSettings s, std::filesystem::path folder, std::string tag)
        : settings(std::move(s)),
          sdk(std::move(tag)),
          outbox(std::move(folder), settings.outboxMaxBytes),
          retry(settings, sdk) {}

    CollectorSettings settings;
    std::string sdk;
    EventOutbox outbox;
    collector::Retry retry;
    bool scheduled = false;  ///< a call of Due is coming
    bool sending = false;    ///< a batch is in flight

    /// One batch on its way; owned by the fetch until its answer.
    struct Exchange {
        std::weak_ptr<Core> core;
        EventOutbox::Position end;
        size_t events = 0;
        std::string body;  ///< the browser reads it when it sends
        long timeoutMs = 0;
        double startedMs = 0;
    };

    /// Asks the browser for a call of Due in `ms`, unless one is coming already.
    static void Schedule(const std::shared_ptr<Core>& core, long ms) {
        if (core->scheduled) return;
        core->scheduled = true;
        emscripten_async_call(&Due, new std::weak_ptr<Core>(core), int(ms));
    }

    static void Due(void* arg) {
        const std::unique_ptr<std::weak_ptr<Core>> handle(static_cast<std::weak_ptr<Core>*>(arg));
        const std::shared_ptr<Core> core = handle->lock();
        if (!core) return;  // the uploader is gone
        core->scheduled = false;
        if (!core->sending) core->SendNext(core);
    }

    void SendNext(const std::shared_ptr<Core>& self) {
        EventOutbox::Batch batch =
            outbox.Next(static_cast<size_t>(settings.batchSize), collector::kMaxBatchBytes);
        if (batch.empty()) {
            // Only damaged lines or finished segments were passed over: record that.
            if (!(batch.end == outbox.acknowledged())) outbox.Acknowledge(batch.end);
            return;  // idle until the next Enqueue
        }
        HttpRequest request = collector::BatchRequest(settings, sdk, batch.lines);
        if (!hw_web_collector_url_ok(request.url.c_str())) {
            HttpResponse response;
            response.error = "not an http or https address";
            Failed(self, response, batch.lines.size());
            return;
        }

        auto exchange = std::make_unique<Exchange>();
        exchange->core = self;
        exchange->end = batch.end;
        exchange->events = batch.lines.size();
        exchange->body = std::move(request.body);
        exchange->timeoutMs = request.timeoutMs;
        exchange->startedMs = emscripten_get_now();

        // "Name: value" lines as the name, value pairs the fetch takes (it copies them).
        std::vector<std::string> parts;
        for (const std::string& h : request.headers) {
            const size_t colon = h.find(':');
            parts.push_back(h.substr(0, colon));
            parts.push_back(h.substr(std::min(h.find_first_not_of(' ', colon + 1), h.size())));
        }
        std::vector<const char*> headers;
        for (const std::string& p : parts) headers.push_back(p.c_str());
        headers.push_back(nullptr);

        emscripten_fetch_attr_t attr;
        emscripten_fetch_attr_init(&attr);
        std::strcpy(attr.requestMethod, "POST");
        // In memory only: never looked up in or kept in the browser's storage.
        attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY | EMSCRIPTEN_FETCH_REPLACE;
        attr.timeoutMSecs = static_cast<unsigned long>(request.timeoutMs);
        attr.requestHeaders = headers.data();
        attr.requestData = exchange->body.data();
        attr.requestDataSize = exchange->body.size();
        attr.onsuccess = &Answered;
        attr.onerror = &Answered;
        attr.userData = exchange.get();

        // The browser may answer at once, from inside emscripten_fetch (a send it refuses), so
        // everything is in place before it is called and nothing is touched after it returns.
        sending = true;
        Exchange* owned = exchange.release();
        if (emscripten_fetch(&attr, request.url.c_str()) == nullptr) {
            delete owned;
            sending = false;
            HttpResponse response;
            response.error = "cannot start an HTTP exchange";
            Failed(self, response, batch.lines.size());
        }
    }

    /// The fetch's end, success or not (the fetch's own handlers for both).
    static void Answered(emscripten_fetch_t* fetch) {
        // Closing below would call this again for a fetch it thinks unfinished: the first
        // call takes the exchange, so a second finds none.
        std::unique_ptr<Exchange> exchange(static_cast<Exchange*>(fetch->userData));
        if (!exchange) return;
        fetch->userData = nullptr;

        HttpResponse response;
        response.status = fetch->status;
        if (response.status > 0 && response.status < 1000 &&
            fetch->readyState >= 2 /* headers received */) {
            const size_t length = emscripten_fetch_get_response_headers_length(fetch);
            std::string headers(length + 1, '\0');
            emscripten_fetch_get_response_headers(fetch, headers.data(), headers.size());
            headers.resize(std::strlen(headers.c_str()));
            response.retryAfter = RetryAfterOf(headers);
        } else {
            response.status = 0;
            // The browser tells a timeout from no connection only by the time it took.
            response.error = emscripten_get_now() - exchange->startedMs >= double(exchange->timeoutMs)
                                 ? "timed out"
                                 : "no answer (no connection, or the collector does not allow "
                                   "this page's origin)";
        }
        if (response.error.empty() && fetch->numBytes > collector::kMaxAnswerBytes) {
            response.error = "the answer is larger than " +
                             std::to_string(collector::kMaxAnswerBytes) + " bytes";
        }
        emscripten_fetch_close(fetch);

        const std::shared_ptr<Core> core = exchange->core.lock();
        if (!core) return;  // the uploader is gone; the outbox keeps the batch for next time
        core->sending = false;
        long waitMs = 0;
        if (core->retry.Answered(response, exchange->events, &waitMs)) {
            core->outbox.Acknowledge(exchange->end);
            Schedule(core, 0);
        } else {
            Schedule(core, waitMs);
        }
    }

    void Failed(const std::shared_ptr<Core>& self, const HttpResponse& response, size_t events) {
        long waitMs = 0;
        if (retry.Answered(response, events, &waitMs)) return;  // never for an error
        Schedule(self, waitMs);
    }
};

EventUploader::EventUploader(CollectorSettings settings, std::filesystem::path outboxFolder,
                             std::string sdk)
    : core_(std::make_shared<Core>(std::move(settings), std::move(outboxFolder),
                                   std::move(sdk))) {
    Core::Schedule(core_, 0);  // what an earlier visit left goes out first
}

EventUploader::~EventUploader() = default;

void EventUploader::Enqueue(std::string_view line) {
    if (!core_->outbox.Append(line)) return;
    // While a batch is in flight its answer asks for the next; during a back-off the retry's
    // call is coming already.
    if (!core_->sending) Core::Schedule(core_, 0);
}

bool EventUploader::WaitUntilIdle(std::chrono::milliseconds) {
    // The page cannot wait: sending happens between frames. Says whether everything kept was
    // acknowledged.
    return core_->outbox.Empty();
}

}  // namespace hw::platform
