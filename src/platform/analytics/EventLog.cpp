/*
 * Appends text lines to a log file and moves that file aside once the next line would push it past
 * the limit. Append takes the mutex, opens the file if needed, rotates it when full, then writes
 * and flushes the line. The two Locked helpers expect the mutex to be held and keep out_ and size_
 * in step with the file. NewRecord and Line use no log state, so a caller can build a record
 * before Append locks anything.
 */
#include "platform/analytics/EventLog.h"

#include <spdlog/spdlog.h>

#include <chrono>
#include <ctime>
#include <random>

namespace hw::platform {

namespace {

// Ids let a collector drop an event it already has (a batch resent after an answer was lost).
// They come from their own generator: the game's seeded one must not be drawn from here.
std::string NewEventId() {
    static std::mutex mutex;
    static std::mt19937_64 rng{std::random_device{}()};
    std::lock_guard lock(mutex);
    // Two 64-bit draws at 16 hex digits each make 32 characters, plus the terminating zero.
    char text[33];
    std::snprintf(text, sizeof text, "%016llx%016llx", static_cast<unsigned long long>(rng()),
                  static_cast<unsigned long long>(rng()));
    return text;
}

std::string UtcNow() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() %
        1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900,
                  utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec,
                  static_cast<int>(ms));
    return text;
}

}  // namespace

EventLog::EventLog(std::filesystem::path file, uint64_t maxBytes)
    : file_(std::move(file)), maxBytes_(maxBytes) {}

EventLog::~EventLog() {
    if (out_ != nullptr) std::fclose(out_);
}

nlohmann::ordered_json EventLog::NewRecord(std::string_view sdk) {
    nlohmann::ordered_json j;
    j["id"] = NewEventId();
    j["time"] = UtcNow();
    j["sdk"] = std::string(sdk);
    return j;
}

std::string EventLog::Line(const nlohmann::ordered_json& record) {
    // An indent of -1 gives the compact form, and newlines inside strings are escaped, so a record
    // stays on one line.
    return record.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::filesystem::path EventLog::RotatedPath(const std::filesystem::path& file) {
    std::filesystem::path rotated = file;
    rotated.replace_filename(file.stem().string() + ".1" + file.extension().string());
    return rotated;
}

bool EventLog::OpenLocked() {
    if (out_ != nullptr) return true;
    out_ = std::fopen(file_.c_str(), "ab");
    if (out_ == nullptr) return false;
    std::error_code ec;
    // Bytes left by an earlier run count towards the limit, so the size comes from the disk.
    const auto size = std::filesystem::file_size(file_, ec);
    size_ = ec ? 0 : size;
    return true;
}

void EventLog::RotateLocked() {
    std::fclose(out_);
    out_ = nullptr;
    std::error_code ec;
    // If the rename fails, Append reopens the same full file and OpenLocked reads its real size
    // again; lines still go in, and the next one tries to rotate again.
    std::filesystem::rename(file_, RotatedPath(file_), ec);
    if (ec && !warned_) {
        warned_ = true;
        spdlog::warn("{}: cannot rotate the event log: {}", file_.string(), ec.message());
    }
    size_ = 0;
}

void EventLog::Append(std::string_view line) {
    if (file_.empty()) return;
    std::lock_guard lock(mutex_);
    if (!OpenLocked()) {
        if (!warned_) {
            warned_ = true;
            spdlog::warn("{}: cannot open the event log; events are not kept", file_.string());
        }
        return;
    }
    const uint64_t bytes = line.size() + 1;
    // With a limit of 100 and 90 bytes held, a 9-character line (10 bytes) still fits, while a
    // 10-character one rotates first. An empty file takes even a line above the limit, since
    // rotating would not help.
    if (size_ > 0 && size_ + bytes > maxBytes_) {
        RotateLocked();
        if (!OpenLocked()) return;
    }
    std::string whole(line);
    whole.push_back('\n');
    const bool written = std::fwrite(whole.data(), 1, whole.size(), out_) == whole.size() &&
                         std::fflush(out_) == 0;
    if (written) {
        size_ += bytes;
    } else if (!warned_) {
        warned_ = true;
        spdlog::warn("{}: cannot append to the event log", file_.string());
    }
}

}  // namespace hw::platform
