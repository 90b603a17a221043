/*
 * Replaces a file so that its name refers to either the old content or the complete new content.
 * The bytes go to a temporary file that is synced and closed, then renamed over the target, and
 * last the folder is synced. A failure up to and including the rename removes the temporary file
 * and leaves the target as it was.
 */
#include "engine/prefs/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <spdlog/spdlog.h>

namespace hw {

namespace {

bool WriteAll(int fd, std::string_view bytes) {
    const char* p = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        // write may take fewer bytes than asked, so the loop carries on from where it stopped.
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

}  // namespace

std::filesystem::path AtomicFile::TempPathFor(const std::filesystem::path& target) {
    std::filesystem::path tmp = target;
    // Appends instead of replacing the extension, so "prefs.json" gives "prefs.json.tmp" in the
    // same folder; rename cannot cross file systems.
    tmp += ".tmp";
    return tmp;
}

bool AtomicFile::Write(const std::filesystem::path& target, std::string_view bytes,
                       const std::function<bool()>& beforeRename) {
    const std::filesystem::path tmp = TempPathFor(target);
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        spdlog::error("cannot create {}: {}", tmp.string(), std::strerror(errno));
        return false;
    }
    bool ok = WriteAll(fd, bytes);
    if (!ok) spdlog::error("cannot write {}: {}", tmp.string(), std::strerror(errno));
    // Must come before the rename, or a power failure could leave the new name on incomplete data.
    if (ok && ::fsync(fd) != 0) {
        spdlog::error("cannot sync {}: {}", tmp.string(), std::strerror(errno));
        ok = false;
    }
    // close is the first operand so that it runs after an earlier failure too.
    if (::close(fd) != 0 && ok) {
        spdlog::error("cannot close {}: {}", tmp.string(), std::strerror(errno));
        ok = false;
    }
    if (ok && beforeRename && !beforeRename()) {
        spdlog::error("write of {} abandoned before rename", target.string());
        ok = false;
    }
    if (ok && ::rename(tmp.c_str(), target.c_str()) != 0) {
        spdlog::error("cannot replace {}: {}", target.string(), std::strerror(errno));
        ok = false;
    }
    if (!ok) {
        ::unlink(tmp.c_str());
        return false;
    }
    // A bare file name has no parent path; its folder is the current one.
    SyncFolder(target.has_parent_path() ? target.parent_path() : std::filesystem::path("."));
    return true;
}

}  // namespace hw
