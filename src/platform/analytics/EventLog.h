#pragma once
// EventLog: the events the analytics and attribution stand-ins record, one JSON object per line,
// appended to a file in the data folder (where tools and tests read them). When the next line
// would take the file past its size limit, the file is renamed to "<name>.1<ext>" (replacing an
// older one) and a new file is started, so the log never holds more than about twice the limit.
// Any thread may append; each line is written whole, in one write.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace hw::platform {

class EventLog {
  public:
    static constexpr const char* kFileName = "analytics.jsonl";
    static constexpr uint64_t kDefaultMaxBytes = 1 << 20;

    /// An empty `file` keeps nothing (the development log still names each event).
    explicit EventLog(std::filesystem::path file, uint64_t maxBytes = kDefaultMaxBytes);
    ~EventLog();
    EventLog(const EventLog&) = delete;
    EventLog& operator=(const EventLog&) = delete;

    /// A new record: a unique "id", the UTC "time" and the recording SDK's tag ("sdk"), in that
    /// order; the caller adds "event" and the rest.
    static nlohmann::ordered_json NewRecord(std::string_view sdk);
    /// The record as one line of JSON (text that is not UTF-8 is replaced, never thrown on).
    static std::string Line(const nlohmann::ordered_json& record);

    /// Appends `line` and a newline. A failure is logged once and the line is dropped.
    void Append(std::string_view line);

    const std::filesystem::path& file() const { return file_; }
    /// Where a full log goes ("analytics.1.jsonl" beside "analytics.jsonl").
    static std::filesystem::path RotatedPath(const std::filesystem::path& file);

  private:
    bool OpenLocked();
    void RotateLocked();

    std::filesystem::path file_;
    uint64_t maxBytes_;
    std::mutex mutex_;
    std::FILE* out_ = nullptr;
    uint64_t size_ = 0;
    bool warned_ = false;
};

}  // namespace hw::platform
