#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

/// What one attempt to read a record file gave. The store needs to tell apart a file that can
/// never be a record (set it aside) from one that could not be read just now (keep it: the
/// progress in it may be fine).
struct RecordFileRead {
    enum class Status : uint8_t {
        Read,      // `bytes` holds the whole file
        Missing,   // there is no file at the path
        Unusable,  // not a regular file, or larger than the cap
        Failed,    // looking at, opening or reading it failed (every handle in use, a storage
                   // fault, no permission)
    };
    Status status = Status::Missing;
    std::vector<uint8_t> bytes;
    std::string reason;  // why, for Unusable and Failed
};

/// Reads a whole record file. Only a regular file of at most `maxBytes` is read; a special file
/// (a FIFO, a device) is never opened in a way that could block or stream without end.
RecordFileRead ReadRecordFile(const std::string& path, uintmax_t maxBytes);

/// How Load reads a record file, and how it copes with one that exists but cannot be read for a
/// moment (every file handle in use, a storage hiccup): it tries again after each wait in turn,
/// about a second in all, before it gives up on the file for this run.
struct RecordReading {
    std::vector<std::chrono::milliseconds> retryWaits = {
        std::chrono::milliseconds(50), std::chrono::milliseconds(100),
        std::chrono::milliseconds(200), std::chrono::milliseconds(300),
        std::chrono::milliseconds(350)};
    /// Blocks for the given time (empty: the calling thread sleeps).
    std::function<void(std::chrono::milliseconds)> wait;
    /// One attempt to read a whole file (empty: ReadRecordFile).
    std::function<RecordFileRead(const std::string& path, uintmax_t maxBytes)> read;
};
