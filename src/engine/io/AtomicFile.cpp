#include "engine/io/AtomicFile.h"

#include <fcntl.h>
#include <sys/random.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <system_error>

namespace hw {

namespace {

bool WriteAll(int fd, std::string_view bytes) {
    const char* p = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

// Without this the rename may still be lost on power failure even though the data is on disk.
void SyncFolder(const std::filesystem::path& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

void Describe(AtomicFile::Failure* failure, AtomicFile::Failure::Step step, int error,
              std::string message) {
    if (failure == nullptr) return;
    failure->step = step;
    failure->error = error;
    failure->message = std::move(message);
}

constexpr std::string_view kTempMark = ".tmp-";
constexpr size_t kTempLetters = 6;
constexpr std::string_view kAlphabet =
    "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
// A name is taken only by a collision or by something planted under it; after this many
// there is something wrong with the folder rather than bad luck.
constexpr int kNameAttempts = 64;

bool IsTempLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

std::string RandomLetters() {
    unsigned char raw[kTempLetters];
    if (::getrandom(raw, sizeof raw, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof raw)) {
        // Without the kernel's randomness the clock and the process still tell writers apart;
        // the exclusive create is what keeps them apart in any case.
        uint64_t x = static_cast<uint64_t>(
                         std::chrono::steady_clock::now().time_since_epoch().count()) ^
                     (static_cast<uint64_t>(::getpid()) << 40);
        for (unsigned char& b : raw) {
            x = x * 6364136223846793005ULL + 1442695040888963407ULL;
            b = static_cast<unsigned char>(x >> 56);
        }
    }
    std::string out;
    for (unsigned char b : raw) out += kAlphabet[b % kAlphabet.size()];
    return out;
}

// Opens a new temporary file beside `target`; -1 (errno set) when none could be made.
int CreateTemp(const std::filesystem::path& target, std::filesystem::path& tmp) {
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        tmp = target;
        tmp += std::string(kTempMark) + RandomLetters();
        // O_EXCL never opens what is already there and, with O_CREAT, never follows a link in
        // the last place; O_NOFOLLOW says so once more.
        int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

}  // namespace

bool AtomicFile::IsTempFileName(std::string_view fileName, std::string_view targetName) {
    const size_t suffix = kTempMark.size() + kTempLetters;
    if (fileName.size() <= suffix) return false;
    const std::string_view base = fileName.substr(0, fileName.size() - suffix);
    const std::string_view tail = fileName.substr(base.size());
    if (tail.substr(0, kTempMark.size()) != kTempMark) return false;
    for (char c : tail.substr(kTempMark.size()))
        if (!IsTempLetter(c)) return false;
    return targetName.empty() || base == targetName;
}

int AtomicFile::RemoveStaleTemps(const std::filesystem::path& folder,
                                 std::string_view targetName) {
    int removed = 0;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        if (!IsTempFileName(name, targetName)) continue;
        std::error_code typeEc;
        if (entry.symlink_status(typeEc).type() != std::filesystem::file_type::regular) continue;
        // unlink never follows a link, should one have been put there since the look.
        if (::unlink(entry.path().c_str()) == 0) ++removed;
    }
    return removed;
}

bool AtomicFile::Write(const std::filesystem::path& target, std::string_view bytes,
                       const std::function<bool()>& beforeRename, Failure* failure) {
    using Step = Failure::Step;
    std::filesystem::path tmp;
    auto fail = [&](Step step, int error, const std::string& what) {
        Describe(failure, step, error,
                 error != 0 ? what + ": " + std::strerror(error) : what);
    };
    int fd = CreateTemp(target, tmp);
    if (fd < 0) {
        fail(Step::CreateTemp, errno, "cannot create a temporary file for " + target.string());
        return false;
    }
    // Only the first failure is reported: later steps are skipped, except closing the file.
    bool ok = WriteAll(fd, bytes);
    if (!ok) fail(Step::WriteTemp, errno, "cannot write " + tmp.string());
    if (ok && ::fsync(fd) != 0) {
        fail(Step::SyncTemp, errno, "cannot sync " + tmp.string());
        ok = false;
    }
    if (::close(fd) != 0 && ok) {
        fail(Step::CloseTemp, errno, "cannot close " + tmp.string());
        ok = false;
    }
    if (ok && beforeRename && !beforeRename()) {
        fail(Step::Abandoned, 0, "write of " + target.string() + " abandoned before rename");
        ok = false;
    }
    if (ok && ::rename(tmp.c_str(), target.c_str()) != 0) {
        fail(Step::Rename, errno, "cannot replace " + target.string());
        ok = false;
    }
    if (!ok) {
        ::unlink(tmp.c_str());
        return false;
    }
    SyncFolder(target.has_parent_path() ? target.parent_path() : std::filesystem::path("."));
    return true;
}

}  // namespace hw
