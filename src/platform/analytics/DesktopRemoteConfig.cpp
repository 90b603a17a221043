/*
 * Fetches key/value configuration over HTTP, keeps it aside until it is activated, and answers
 * lookups from the active values first and the defaults second. A fetch runs on the worker, which
 * parses the answer and posts it to the main-thread queue, where Complete stores it in fetched_.
 * ActivateAsync then moves it into active_, the only set of values that is written to the state
 * file. Lookups therefore don't change on a fetch alone. The maps and the fetch info are touched
 * on the main thread only, and worker jobs carry copies of what they need.
 */
#include "platform/analytics/DesktopRemoteConfig.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/DecimalText.h"
#include "engine/io/AtomicFile.h"
#include "engine/io/TextFile.h"
#include "platform/MainThreadQueue.h"
#include "platform/PlatformSettings.h"
#include "platform/analytics/Http.h"

namespace hw::platform {

namespace {

// A configuration is a handful of numbers; anything far bigger is not one.
constexpr size_t kMaxAnswerBytes = 256 * 1024;

// Doubles go through the JSON writer because std::to_string would print six decimals: 0.1 becomes
// "0.1" here, not "0.100000".
std::string DefaultText(const ConfigDefault& d) {
    return std::visit(
        [](const auto& v) -> std::string {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::string>) return v;
            else if constexpr (std::is_same_v<T, bool>) return v ? "true" : "false";
            else if constexpr (std::is_same_v<T, double>) return nlohmann::json(v).dump();
            else return std::to_string(v);
        },
        d);
}

// Whether the text reads as a number a 64-bit read can use (what ConfigValue::LongValue takes).
bool ReadsAsNumber(const std::string& text) {
    const char* b = text.data();
    const char* e = b + text.size();
    int64_t i = 0;
    auto [pi, eci] = std::from_chars(b, e, i);
    // Text with anything left over, such as "12abc", fails here and again as a decimal; "2.5"
    // fails here but passes below.
    if (eci == std::errc() && pi == e && !text.empty()) return true;
    double d = 0;
    return ReadWholeDouble(b, e, d) && std::isfinite(d) && d >= -9.2e18 && d <= 9.2e18;
}

// Wall-clock seconds rather than a steady clock, because the fetch and throttle times are saved
// and compared again after a restart.
int64_t SystemNow() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

}  // namespace

RemoteConfigSettings RemoteConfigSettings::Read(const PlatformSettings& s) {
    RemoteConfigSettings r;
    r.url = s.String("remoteConfig.url", "");
    r.apiKey = s.String("remoteConfig.apiKey", "");
    const int64_t timeout = s.Int("remoteConfig.timeoutMs", r.timeoutMs);
    // Checked in 64 bits before the cast, as long may have only 32.
    if (timeout > 0 && timeout <= 600'000) {
        r.timeoutMs = static_cast<long>(timeout);
    } else {
        spdlog::warn("{}: remoteConfig.timeoutMs: expected a whole number from 1 to 600000; "
                     "using the default",
                     s.source());
    }
    const int64_t throttle = s.Int("remoteConfig.throttleSeconds", r.throttleSeconds);
    // Zero is allowed here, unlike for the timeout: it means no wait when the service throttles
    // without naming a time.
    if (throttle >= 0 && throttle <= DesktopRemoteConfig::kMaxThrottleSeconds) {
        r.throttleSeconds = throttle;
    } else {
        spdlog::warn("{}: remoteConfig.throttleSeconds: expected a whole number from 0 to {}; "
                     "using the default",
                     s.source(), DesktopRemoteConfig::kMaxThrottleSeconds);
    }
    return r;
}

// self_ is the token that posted completions hold weakly; once it is gone with this object, they
// do nothing. Loading here makes the values activated in an earlier run available before any
// fetch.
DesktopRemoteConfig::DesktopRemoteConfig(MainThreadQueue& mainThread,
                                         RemoteConfigSettings settings,
                                         std::filesystem::path stateFile)
    : mainThread_(mainThread),
      settings_(std::move(settings)),
      stateFile_(std::move(stateFile)),
      self_(std::make_shared<DesktopRemoteConfig*>(this)) {
    InitHttp();
    Load();
}

DesktopRemoteConfig::~DesktopRemoteConfig() = default;

int64_t DesktopRemoteConfig::Now() const {
    return now_ ? now_() : SystemNow();
}

void DesktopRemoteConfig::Load() {
    if (stateFile_.empty()) return;
    std::error_code ec;
    if (!std::filesystem::exists(stateFile_, ec)) return;
    std::string text;
    nlohmann::json j;
    // An unreadable file leaves j null, which is not an object, so it takes the same path as
    // broken JSON. Parsing is told not to throw.
    if (ReadTextFile(stateFile_, text)) j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        spdlog::warn("{}: not the kept remote configuration; starting from the defaults",
                     stateFile_.string());
        return;
    }
    // Each field is taken only if it has the expected type, so one bad entry costs that entry and
    // not the rest of the file.
    if (auto it = j.find("active"); it != j.end() && it->is_object()) {
        for (const auto& [key, value] : it->items())
            if (value.is_string()) active_[key] = value.get<std::string>();
    }
    if (auto it = j.find("fetchTime"); it != j.end() && it->is_number_integer())
        info_.fetchTime = it->get<int64_t>();
    if (auto it = j.find("throttledEndTime"); it != j.end() && it->is_number_integer())
        info_.throttledEndTime = it->get<int64_t>();
}

void DesktopRemoteConfig::Save() {
    if (stateFile_.empty()) return;
    nlohmann::ordered_json j;
    j["active"] = nlohmann::ordered_json::object();
    for (const auto& [key, value] : active_) j["active"][key] = value;
    j["fetchTime"] = info_.fetchTime;
    j["throttledEndTime"] = info_.throttledEndTime;
    // The replace handler swaps invalid UTF-8 for a substitute character; the default handler
    // would throw from dump().
    std::string text =
        j.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
    // The write syncs the disk, which can take longer than a frame: the worker does it, in
    // order with the other writes.
    worker_.Post([file = stateFile_, text = std::move(text)](const std::atomic<bool>&) {
        // The job works on its own copies of the path and text, so later changes to active_ cannot
        // reach a write already queued.
        AtomicFile::Failure failure;
        if (!AtomicFile::Write(file, text, {}, &failure))
            spdlog::warn("remote config: cannot keep the values: {}", failure.message);
    });
}

void DesktopRemoteConfig::SetDefaultsAsync(const std::map<std::string, ConfigDefault>& defaults,
                                           std::function<void(TaskOutcome)> onDone) {
    // Replaces the whole set, so defaults from an earlier call do not linger. Lookups see the new
    // ones at once, before onDone runs.
    defaults_ = defaults;
    if (onDone) mainThread_.Post([onDone = std::move(onDone)] { onDone(TaskOutcome::Completed); });
}

// Tries the cheapest answer first: a running throttle, then values already fetched, then a missing
// address, and only then the network. Every path reports through finishLater, so onDone never runs
// inside this call.
void DesktopRemoteConfig::FetchAsync(int64_t cacheExpirationSeconds,
                                     std::function<void(TaskOutcome)> onDone) {
    std::weak_ptr<DesktopRemoteConfig*> weak = self_;
    // Runs on the worker too: it reaches this object only through `weak`, on the main thread.
    auto finishLater = [queue = &mainThread_, weak, onDone](FetchResult result) {
        queue->Post([weak, onDone, result = std::move(result)] {
            auto self = weak.lock();
            // onDone is dropped as well in this case, so a caller must not count on it arriving
            // after shutdown.
            if (!self) return;  // the SDK was shut down meanwhile
            (*self)->Complete(result);
            if (onDone)
                onDone(result.kind == FetchResult::Kind::Success ? TaskOutcome::Completed
                                                                 : TaskOutcome::Faulted);
        });
    };
    const int64_t now = Now();
    if (now < info_.throttledEndTime) {
        FetchResult r;
        r.kind = FetchResult::Kind::Throttled;
        // Passes on what is left of the wait: with an end at 1060 and now at 1000, the result
        // carries 60 s.
        r.throttleSeconds = info_.throttledEndTime - now;
        finishLater(std::move(r));
        return;
    }
    // Works only while a fetched answer awaits activation, since ActivateAsync empties fetched_.
    // With an expiration of 3600, an answer fetched at 1000 is reused until 4599; an expiration of
    // 0 goes past this check.
    if (cacheExpirationSeconds > 0 && fetched_ && now - info_.fetchTime < cacheExpirationSeconds) {
        FetchResult r;
        r.kind = FetchResult::Kind::Success;
        r.values = *fetched_;
        finishLater(std::move(r));
        return;
    }
    if (settings_.url.empty()) {
        if (!warnedNoAddress_) {
            warnedNoAddress_ = true;
            spdlog::info("remote config: no address set; nothing is fetched");
        }
        finishLater(FetchResult{});
        return;
    }
    // Set only when a request is really queued; Complete later replaces it with the outcome.
    info_.lastFetchStatus = LastFetchStatus::Pending;
    HttpRequest request;
    request.url = settings_.url;
    request.timeoutMs = settings_.timeoutMs;
    request.maxResponseBytes = kMaxAnswerBytes;
    request.headers.push_back("Accept: application/json");
    if (!settings_.apiKey.empty())
        request.headers.push_back("Authorization: Bearer " + settings_.apiKey);
    // The default wait and the clock are copied because the job must not read members from the
    // worker thread. A clock set in now_ is therefore called on that thread too.
    const int64_t throttleDefault = settings_.throttleSeconds;
    auto clock = now_;
    worker_.Post([request = std::move(request), throttleDefault, clock,
                  finishLater](const std::atomic<bool>& stopping) {
        // A stop before or during the request ends the job without a result, so neither Complete
        // nor onDone is called. The flag goes into HttpSend so that a request under way can be
        // cancelled.
        if (stopping) return;
        const HttpResponse response = HttpSend(request, &stopping);
        if (response.canceled) return;
        finishLater(ReadAnswer(response.status, response.retryAfter, response.body,
                               response.error, throttleDefault, clock ? clock() : SystemNow()));
    });
}

// Uses only its arguments and no object state, which lets the worker call it. A failure returns
// before kind is set to Success, with no values filled in.
DesktopRemoteConfig::FetchResult DesktopRemoteConfig::ReadAnswer(
    long status, const std::string& retryAfter, const std::string& body,
    const std::string& transportError, int64_t defaultThrottleSeconds, int64_t now) {
    FetchResult r;
    if (!transportError.empty()) {
        spdlog::warn("remote config: fetch failed: {}", transportError);
        return r;
    }
    if (status == 429) {
        r.kind = FetchResult::Kind::Throttled;
        const long long asked = RetryAfterSeconds(retryAfter, now);
        // A negative asked means no usable Retry-After, so the default applies; an asked 0 is
        // honoured as no wait. The ceiling limits what a service can impose.
        r.throttleSeconds = std::min<int64_t>(asked >= 0 ? asked : defaultThrottleSeconds,
                                              kMaxThrottleSeconds);
        spdlog::warn("remote config: the service asks to wait {} s before the next fetch",
                     r.throttleSeconds);
        return r;
    }
    if (status < 200 || status >= 300) {
        spdlog::warn("remote config: fetch failed: HTTP {}", status);
        return r;
    }
    const nlohmann::json j = nlohmann::json::parse(body, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        spdlog::warn("remote config: fetch failed: the answer is not a JSON object");
        return r;
    }
    r.kind = FetchResult::Kind::Success;
    // Values are kept as text whatever their JSON type: 60.0 becomes "60.0", which
    // ConfigValue::LongValue reads as 60. A null, array or object loses only its own key.
    for (const auto& [key, value] : j.items()) {
        if (value.is_string()) r.values[key] = value.get<std::string>();
        else if (value.is_boolean()) r.values[key] = value.get<bool>() ? "true" : "false";
        else if (value.is_number()) r.values[key] = value.dump();
        else spdlog::warn("remote config: {}: expected a number, text or true/false; ignored", key);
    }
    return r;
}

// Runs on the main thread from the job posted by finishLater, before the caller's onDone, so the
// callback already sees the new status.
void DesktopRemoteConfig::Complete(const FetchResult& result) {
    const int64_t now = Now();
    switch (result.kind) {
        case FetchResult::Kind::Success:
            // Replaces any earlier answer not yet activated; the two are not merged.
            fetched_ = result.values;
            info_.lastFetchStatus = LastFetchStatus::Success;
            info_.fetchTime = now;
            break;
        case FetchResult::Kind::Throttled:
            info_.lastFetchStatus = LastFetchStatus::Failure;
            info_.lastFetchFailureReason = FetchFailureReason::Throttled;
            // The end only moves later: with an end at 1060, a 30 s wait reported at 1000 changes
            // nothing. Saving it makes the wait hold across a restart.
            if (now + result.throttleSeconds > info_.throttledEndTime) {
                info_.throttledEndTime = now + result.throttleSeconds;
                Save();
            }
            break;
        case FetchResult::Kind::Error:
            info_.lastFetchStatus = LastFetchStatus::Failure;
            info_.lastFetchFailureReason = FetchFailureReason::Error;
            break;
    }
}

// Only a numeric default restricts the text. Keys without a default, and those with a text or
// true/false default, take anything.
bool DesktopRemoteConfig::Accepts(const std::string& key, const std::string& text) const {
    auto it = defaults_.find(key);
    if (it == defaults_.end()) return true;
    const bool numeric = std::holds_alternative<int64_t>(it->second) ||
                         std::holds_alternative<double>(it->second);
    return !numeric || ReadsAsNumber(text);
}

void DesktopRemoteConfig::ActivateAsync(std::function<void(bool)> onDone) {
    bool activated = false;
    if (fetched_) {
        // Built from the fetched answer alone, so a key the service no longer sends drops out of
        // active_ and falls back to its default.
        std::map<std::string, std::string> next;
        for (const auto& [key, text] : *fetched_) {
            if (Accepts(key, text)) {
                next[key] = text;
                continue;
            }
            spdlog::warn("remote config: {}: expected a number; keeping the value it had", key);
            // If the key had no active value either, it stays out and GetValue returns the
            // default.
            if (auto old = active_.find(key); old != active_.end()) next[key] = old->second;
        }
        active_ = std::move(next);
        // Emptied so that a second activation without a new fetch reports false and writes
        // nothing.
        fetched_.reset();
        activated = true;
        Save();
    }
    // The active values have already changed by now; only the notification waits for the queue.
    if (onDone) mainThread_.Post([onDone = std::move(onDone), activated] { onDone(activated); });
}

ConfigValue DesktopRemoteConfig::GetValue(const std::string& key) const {
    if (auto it = active_.find(key); it != active_.end()) return {it->second, true};
    if (auto it = defaults_.find(key); it != defaults_.end()) return {DefaultText(it->second), true};
    // A key found in neither map gives a value not marked present, which LongValue reads as 0.
    return {};
}

}  // namespace hw::platform
