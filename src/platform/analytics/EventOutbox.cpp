/*
 * Stores lines in numbered segment files and hands them back in batches from the acknowledged
 * position. Append writes to the open segment under the mutex. Next takes a snapshot of the shared
 * state under that mutex, then reads the files without it, so reading does not hold up an append.
 * The caller passes a batch's end to Acknowledge, which stores the new position, then deletes the
 * segments before it. Until that happens, Next starts from the same place again.
 */
#include "platform/analytics/EventOutbox.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <charconv>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "engine/io/AtomicFile.h"
#include "engine/io/TextFile.h"

namespace hw::platform {

namespace fs = std::filesystem;

namespace {

constexpr const char* kAckFile = "ack";
constexpr size_t kReadChunk = 64 * 1024;

// The whole stem must be digits: "000000000012.jsonl" gives 12, while "12a.jsonl" is refused. Zero
// is refused because a current_ of 0 means that no segment is open.
bool ParseSegmentName(const fs::path& p, uint64_t& segment) {
    if (p.extension() != ".jsonl") return false;
    const std::string stem = p.stem().string();
    auto [end, ec] = std::from_chars(stem.data(), stem.data() + stem.size(), segment);
    return ec == std::errc() && end == stem.data() + stem.size() && segment > 0;
}

uint64_t FileSize(const fs::path& p) {
    std::error_code ec;
    const auto size = fs::file_size(p, ec);
    return ec ? 0 : size;
}

}  // namespace

EventOutbox::EventOutbox(fs::path folder, uint64_t maxBytes)
    : folder_(std::move(folder)), maxBytes_(maxBytes) {
    std::error_code ec;
    fs::create_directories(folder_, ec);
    if (!fs::is_directory(folder_, ec)) {
        usable_ = false;
        spdlog::warn("{}: cannot make the outbox folder; events are not kept for the collector",
                     folder_.string());
        return;
    }
    LoadAck();
    // The position is stored before old segments are deleted, so a process killed between the two
    // steps leaves files that are removed here.
    DeleteBefore(ack_.segment);
    for (uint64_t s : Segments()) {
        storedBytes_ += FileSize(SegmentPath(s));
        nextSegment_ = std::max(nextSegment_, s + 1);
    }
}

EventOutbox::~EventOutbox() {
    if (out_ != nullptr) std::fclose(out_);
}

fs::path EventOutbox::SegmentPath(uint64_t segment) const {
    char name[32];
    std::snprintf(name, sizeof name, "%012llu.jsonl", static_cast<unsigned long long>(segment));
    return folder_ / name;
}

std::vector<uint64_t> EventOutbox::Segments() const {
    std::vector<uint64_t> out;
    std::error_code ec;
    for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
        uint64_t s = 0;
        if (it->is_regular_file(ec) && ParseSegmentName(it->path(), s)) out.push_back(s);
    }
    // Directory order is unspecified. DeleteBefore stops at the first segment it must keep, and
    // Next returns the oldest lines first, so both need ascending numbers.
    std::sort(out.begin(), out.end());
    return out;
}

void EventOutbox::LoadAck() {
    std::string text;
    if (!ReadTextFile(folder_ / kAckFile, text)) return;  // nothing acknowledged yet
    Position p;
    const char* b = text.data();
    const char* e = b + text.size();
    auto r1 = std::from_chars(b, e, p.segment);
    // For "3 1024" the first parse must stop at the space and the second must end at the newline
    // or the end of the text. The result goes into a local, so a half-read position never reaches
    // ack_.
    bool ok = r1.ec == std::errc() && r1.ptr < e && *r1.ptr == ' ';
    if (ok) {
        auto r2 = std::from_chars(r1.ptr + 1, e, p.offset);
        ok = r2.ec == std::errc() && (r2.ptr == e || *r2.ptr == '\n');
    }
    if (!ok) {
        // Sending everything again is the safe side: the collector drops ids it has.
        spdlog::warn("{}: the acknowledged position is unreadable; resending what is kept",
                     (folder_ / kAckFile).string());
        return;
    }
    ack_ = p;
}

void EventOutbox::DeleteBefore(uint64_t segment) {
    for (uint64_t s : Segments()) {
        if (s >= segment) break;
        const fs::path p = SegmentPath(s);
        const uint64_t size = FileSize(p);
        std::error_code ec;
        // A failed write can leave bytes in a file that storedBytes_ did not count, so the
        // subtraction is capped to keep the unsigned total from wrapping below zero.
        if (fs::remove(p, ec)) storedBytes_ -= std::min(storedBytes_, size);
    }
}

// Call with mutex_ held. The size is checked before a line is written, so a segment at 262,143
// bytes still takes one more line of any length, and the append after that starts a new segment.
// If the file cannot be opened, out_ stays null and Append resets current_.
uint64_t EventOutbox::CurrentSegment() {
    if (current_ != 0 && currentSize_ >= kSegmentBytes) {
        std::fclose(out_);
        out_ = nullptr;
        current_ = 0;
    }
    if (current_ == 0) {
        current_ = nextSegment_++;
        currentSize_ = 0;
        out_ = std::fopen(SegmentPath(current_).c_str(), "ab");
    }
    return current_;
}

bool EventOutbox::Append(std::string_view line) {
    if (!usable_) return false;
    std::lock_guard lock(mutex_);
    const uint64_t bytes = line.size() + 1;
    if (storedBytes_ + bytes > maxBytes_) {
        if (!warnedFull_) {
            warnedFull_ = true;
            spdlog::warn("{}: the outbox is full ({} bytes); new events are kept in the event log "
                         "only until the collector catches up",
                         folder_.string(), maxBytes_);
        }
        return false;
    }
    // An accepted line arms the warning again, so each new spell of a full outbox is logged once.
    warnedFull_ = false;
    CurrentSegment();
    std::string whole(line);
    whole.push_back('\n');
    // Next opens the file through its own handle and sees only what has left this buffer, so every
    // line is flushed before Append reports success.
    const bool written = out_ != nullptr &&
                         std::fwrite(whole.data(), 1, whole.size(), out_) == whole.size() &&
                         std::fflush(out_) == 0;
    if (!written) {
        if (!warnedWrite_) {
            warnedWrite_ = true;
            spdlog::warn("{}: cannot write to the outbox", folder_.string());
        }
        // Whatever part reached the file ends as a torn line; start clean.
        if (out_ != nullptr) std::fclose(out_);
        out_ = nullptr;
        current_ = 0;
        return false;
    }
    currentSize_ += bytes;
    storedBytes_ += bytes;
    return true;
}

EventOutbox::Batch EventOutbox::Next(size_t maxEvents, size_t maxBytes) {
    Batch batch;
    uint64_t current = 0, firstNew = 0;
    {
        std::lock_guard lock(mutex_);
        batch.end = ack_;
        current = current_;
        firstNew = nextSegment_;
    }
    // Segments still being written: the current one, and any made after this look.
    auto open = [&](uint64_t s) { return s == current || s >= firstNew; };
    if (!usable_) return batch;
    size_t bytes = 0;
    for (uint64_t s : Segments()) {
        if (s < batch.end.segment) continue;
        // The stored offset applies only to the acknowledged segment; a later one is read from its
        // start. With nothing acknowledged, {0, 0} becomes {1, 0} when segment 1 is reached.
        if (s > batch.end.segment) batch.end = {s, 0};
        std::FILE* in = std::fopen(SegmentPath(s).c_str(), "rb");
        if (in == nullptr) continue;
        if (fseeko(in, static_cast<off_t>(batch.end.offset), SEEK_SET) != 0) {
            std::fclose(in);
            continue;
        }
        std::string pending;
        std::string chunk(kReadChunk, '\0');
        bool full = false;
        while (!full) {
            const size_t n = std::fread(chunk.data(), 1, chunk.size(), in);
            if (n == 0) break;
            pending.append(chunk.data(), n);
            size_t start = 0;
            for (size_t nl; (nl = pending.find('\n', start)) != std::string::npos;) {
                std::string_view line(pending.data() + start, nl - start);
                // The position also moves past damaged lines, so acknowledging the batch keeps
                // them from being read again. The 1 is the newline: a 10-character line moves the
                // offset by 11.
                batch.end.offset += line.size() + 1;
                start = nl + 1;
                if (nlohmann::json::accept(line)) {
                    batch.lines.emplace_back(line);
                    bytes += line.size() + 1;
                } else if (!line.empty() && !warnedTorn_.exchange(true)) {
                    spdlog::warn("{}: skipping a damaged event line", SegmentPath(s).string());
                }
                // The limits are tested after a line is added, so a batch may exceed maxBytes by
                // part of its last line. A single line larger than maxBytes still goes out instead
                // of blocking those behind it.
                if (batch.lines.size() >= maxEvents || bytes >= maxBytes) {
                    full = true;
                    break;
                }
            }
            // The rest after the last newline waits for the next chunk, so a line cut at a chunk
            // boundary is read whole. The views into pending are invalid after this; accepted
            // lines were copied into the batch.
            pending.erase(0, start);
        }
        std::fclose(in);
        if (full) return batch;
        if (open(s)) return batch;  // a line being written now completes later
        if (!pending.empty()) {
            // A closed segment ending without a newline: the process was killed mid-line.
            batch.end.offset += pending.size();
            if (!warnedTorn_.exchange(true)) {
                spdlog::warn("{}: skipping a damaged event line", SegmentPath(s).string());
            }
        }
    }
    return batch;
}

bool EventOutbox::Acknowledge(const Position& end) {
    Position to = end;
    {
        std::lock_guard lock(mutex_);
        const bool closed = to.segment != current_;
        const uint64_t size = closed ? FileSize(SegmentPath(to.segment)) : currentSize_;
        // If segment 3 holds 500 bytes, an end of {3, 500} becomes {4, 0} and segment 3 can be
        // deleted; {3, 200} keeps it. The test for 0 matters because 0 would match current_ when
        // nothing is open, and out_ would then be null.
        if (to.offset >= size && to.segment != 0) {
            // Everything in this segment went out: close it when it is the one being written,
            // so it can go and the next event starts a fresh one.
            if (!closed) {
                std::fclose(out_);
                out_ = nullptr;
                current_ = 0;
            }
            to = {to.segment + 1, 0};
        }
    }
    const std::string text = std::to_string(to.segment) + " " + std::to_string(to.offset) + "\n";
    AtomicFile::Failure failure;
    // The mutex is not held during this write. On failure ack_ and the segments stay as they were,
    // so the same lines are read again.
    if (!AtomicFile::Write(folder_ / kAckFile, text, {}, &failure)) {
        spdlog::warn("outbox: cannot store the acknowledged position: {}", failure.message);
        return false;
    }
    std::lock_guard lock(mutex_);
    ack_ = to;
    DeleteBefore(to.segment);
    return true;
}

bool EventOutbox::Empty() {
    if (!usable_) return true;
    Batch b = Next(1, 1);
    // Lines sent but not yet acknowledged still count as waiting; damaged lines alone do not.
    return b.empty();
}

}  // namespace hw::platform
