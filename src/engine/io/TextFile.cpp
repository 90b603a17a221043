/*
 * Opens a path, vets the open descriptor, and copies its content into memory under a byte cap. The
 * ReadTextFile overloads end in ReadAll, which gets its descriptor from OpenRegularFile, so a
 * caller decoding from that descriptor itself passes the same checks. The size is tested twice,
 * once as reported at opening and again as the bytes arrive.
 */
#include "engine/io/TextFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace hw {

int OpenRegularFile(const std::filesystem::path& path, std::string& error, uintmax_t maxBytes) {
    // Non-blocking so that opening a FIFO returns at once instead of waiting for a writer; the
    // flag means nothing for the regular files that pass the check below.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        error = std::string("cannot open: ") + std::strerror(errno);
        return -1;
    }
    struct stat st {};
    // Each refusal from here on must close the descriptor, since the caller receives only -1.
    if (::fstat(fd, &st) != 0) {
        error = std::string("cannot read: ") + std::strerror(errno);
        ::close(fd);
        return -1;
    }
    if (!S_ISREG(st.st_mode)) {
        error = S_ISDIR(st.st_mode) ? "a folder, not a file" : "not a regular file";
        ::close(fd);
        return -1;
    }
    // A file of exactly maxBytes is accepted.
    if (uintmax_t(st.st_size) > maxBytes) {
        error = "file of " + std::to_string(st.st_size) + " bytes is over the " +
                std::to_string(maxBytes) + "-byte limit";
        ::close(fd);
        return -1;
    }
    // Later reads block as usual (decoders do not expect EAGAIN).
    int flags = ::fcntl(fd, F_GETFL);
    // A failure here is not reported, because the flag has no effect on reads from a regular file.
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    return fd;
}

namespace {

// One body serves both std::string and std::vector<uint8_t>, using only reserve, size and insert
// at the end.
template <class Bytes>
bool ReadAll(const std::filesystem::path& path, Bytes& out, std::string& error,
             uintmax_t maxBytes) {
    int fd = OpenRegularFile(path, error, maxBytes);
    if (fd < 0) return false;
    struct stat st {};
    Bytes bytes;
    // Only saves reallocations. The loop below trusts what read returns, not this size, so a
    // failed fstat or a wrong size does no harm.
    if (::fstat(fd, &st) == 0) bytes.reserve(size_t(st.st_size));
    // A file that grows while it is read still stops at the cap.
    char buffer[65536];
    bool ok = true;
    for (;;) {
        ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0) {
            // A signal interrupted the read before any data came, so it is simply tried again.
            if (errno == EINTR) continue;
            error = std::string("cannot read: ") + std::strerror(errno);
            ok = false;
            break;
        }
        if (got == 0) break;
        // Tested before the insert, so bytes never exceeds the cap. With a cap of 100000, a first
        // read of 65536 is kept; a second of 65536 would make 131072 and ends in the error.
        if (bytes.size() + size_t(got) > maxBytes) {
            error = "file is over the " + std::to_string(maxBytes) + "-byte limit";
            ok = false;
            break;
        }
        bytes.insert(bytes.end(), buffer, buffer + got);
    }
    ::close(fd);
    // Content gathered before a failure is dropped with the local buffer, so the caller never sees
    // part of a file.
    if (ok) out = std::move(bytes);
    return ok;
}

}  // namespace

bool ReadTextFile(const std::filesystem::path& path, std::string& out, std::string& error,
                  uintmax_t maxBytes) {
    return ReadAll(path, out, error, maxBytes);
}

bool ReadTextFile(const std::filesystem::path& path, std::vector<uint8_t>& out, std::string& error,
                  uintmax_t maxBytes) {
    return ReadAll(path, out, error, maxBytes);
}

// The default cap, kMaxReadBytes, still applies here; an oversized file just returns false without
// a reason.
bool ReadTextFile(const std::filesystem::path& path, std::string& out) {
    std::string error;
    return ReadTextFile(path, out, error);
}

bool ReadTextFile(const std::filesystem::path& path, std::vector<uint8_t>& out) {
    std::string error;
    return ReadTextFile(path, out, error);
}

}  // namespace hw
