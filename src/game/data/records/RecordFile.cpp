/*
 * Reads a file into memory and sorts the outcome into a status the caller can act on. The same
 * test judges the file twice, first by path before anything is opened and then through the open
 * descriptor, since the file behind a path can change in between. Reading goes on to the real end
 * of the file, with the cap enforced again as bytes arrive.
 */
#include "game/data/records/RecordFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

using Status = RecordFileRead::Status;

RecordFileRead Outcome(Status status, std::string reason) {
    RecordFileRead result;
    result.status = status;
    result.reason = std::move(reason);
    return result;
}

// The error is passed by value, so it is captured before building the text can change errno.
RecordFileRead Failed(const char* step, int error) {
    return Outcome(Status::Failed, std::string(step) + ": " + std::strerror(error));
}

// What the file is, judged from its status: nothing when it may be read.
bool Unfit(const struct stat& st, uintmax_t maxBytes, RecordFileRead& out) {
    if (!S_ISREG(st.st_mode)) {
        out = Outcome(Status::Unusable, "not a regular file");
        return true;
    }
    if (static_cast<uintmax_t>(st.st_size) > maxBytes) {
        out = Outcome(Status::Unusable, "file of " + std::to_string(st.st_size) +
                                            " bytes is too large for a record");
        return true;
    }
    return false;
}

// Owns one descriptor and closes it on whichever return is taken. It cannot be copied, as two
// owners would close the same number twice.
class Descriptor {
  public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

  private:
    int fd_;
};

}  // namespace

RecordFileRead ReadRecordFile(const std::string& path, uintmax_t maxBytes) {
    RecordFileRead result;
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        if (errno == ENOENT || errno == ENOTDIR) return Outcome(Status::Missing, {});
        if (errno == ELOOP) return Outcome(Status::Unusable, "not a regular file: a link loop");
        return Failed("cannot look at it", errno);
    }
    if (Unfit(st, maxBytes, result)) return result;

    // Non-blocking, so a FIFO swapped in after the look cannot hold the start-up; for a regular
    // file the flag changes nothing.
    Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (fd.get() < 0) {
        // The first look found a file; one removed since then counts as missing, not as a failure.
        if (errno == ENOENT) return Outcome(Status::Missing, {});
        return Failed("cannot open it", errno);
    }
    if (::fstat(fd.get(), &st) != 0) return Failed("cannot look at it", errno);
    if (Unfit(st, maxBytes, result)) return result;

    // One byte of room past the size seen, to notice a file that grows while it is read.
    std::vector<uint8_t> bytes(static_cast<size_t>(st.st_size) + 1);
    size_t got = 0;
    // A 100-byte file gets a 101-byte buffer: reads fill 100 bytes, the next returns 0 and the
    // loop ends. Should byte 101 arrive, the buffer doubles to 202, or to the cap plus one if that
    // is less; filling that last size proves the file too large.
    for (;;) {
        if (got == bytes.size()) {
            if (bytes.size() > maxBytes)
                return Outcome(Status::Unusable, "file grew past the size of a record");
            bytes.resize(std::min<size_t>(2 * bytes.size(), maxBytes + 1));
        }
        ssize_t n = ::read(fd.get(), bytes.data() + got, bytes.size() - got);
        if (n < 0) {
            if (errno == EINTR) continue;
            return Failed("cannot read it", errno);
        }
        if (n == 0) break;
        got += static_cast<size_t>(n);
    }
    bytes.resize(got);
    result.status = Status::Read;
    result.bytes = std::move(bytes);
    return result;
}
