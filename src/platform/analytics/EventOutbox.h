#pragma once
// EventOutbox: events waiting for a collector's acknowledgement, kept on disk so that neither
// going offline nor the process being killed loses one.
//
// The folder holds numbered segment files of JSON lines ("000000000001.jsonl", ...) and one
// "ack" file naming the first byte not yet acknowledged ("<segment> <offset>"). Appends go to
// the newest segment; each process start opens a new one, so a line torn by a kill is never
// glued to the next. The sender reads batches from the acknowledged position and moves it on
// (an atomic rewrite of "ack") once the collector accepted them; segments wholly behind it are
// deleted. A batch resent after an acknowledgement was lost carries the same event ids.
//
// Append is called from the main thread and only ever waits for another append or a short
// bookkeeping step, never for the disk sync of the acknowledgement.

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace hw::platform {

class EventOutbox {
  public:
    struct Position {
        uint64_t segment = 0;
        uint64_t offset = 0;
        bool operator==(const Position&) const = default;
    };
    struct Batch {
        std::vector<std::string> lines;  ///< whole, valid JSON lines, oldest first
        Position end;                    ///< acknowledge this once the lines were accepted
        bool empty() const { return lines.empty(); }
    };

    static constexpr uint64_t kSegmentBytes = 256 * 1024;

    /// Creates `folder` when missing. `maxBytes` bounds what waits on disk: beyond it new
    /// events are refused (warned once) until the collector catches up.
    EventOutbox(std::filesystem::path folder, uint64_t maxBytes);
    ~EventOutbox();
    EventOutbox(const EventOutbox&) = delete;
    EventOutbox& operator=(const EventOutbox&) = delete;

    /// Keeps `line` (one JSON object, no newline). False when refused or not written.
    bool Append(std::string_view line);
    /// Up to `maxEvents` lines (and about `maxBytes`) after the acknowledged position. Lines
    /// that are not JSON (a line torn by a kill) are skipped, warned once.
    Batch Next(size_t maxEvents, size_t maxBytes);
    /// The collector accepted everything up to `end`: move the position there, drop what is
    /// behind it. False (logged) when the position could not be stored.
    bool Acknowledge(const Position& end);
    /// True when nothing waits.
    bool Empty();

    Position acknowledged() const {
        std::lock_guard lock(mutex_);
        return ack_;
    }
    const std::filesystem::path& folder() const { return folder_; }

  private:
    std::filesystem::path SegmentPath(uint64_t segment) const;
    std::vector<uint64_t> Segments() const;
    void LoadAck();
    uint64_t CurrentSegment();
    void DeleteBefore(uint64_t segment);

    std::filesystem::path folder_;
    uint64_t maxBytes_;
    bool usable_ = true;

    // Guarded by mutex_: the append side.
    mutable std::mutex mutex_;
    std::FILE* out_ = nullptr;
    uint64_t current_ = 0;      ///< segment appended to in this run; 0 before the first append
    uint64_t currentSize_ = 0;
    uint64_t nextSegment_ = 1;
    uint64_t storedBytes_ = 0;  ///< all segments on disk
    bool warnedFull_ = false;
    bool warnedWrite_ = false;

    Position ack_;  ///< guarded by mutex_; moved on by the sender only
    std::atomic<bool> warnedTorn_{false};
};

}  // namespace hw::platform
