/*
 * Turns an open descriptor on a fixed-name file into an ownership token for the folder. Both
 * acquire calls run through Take, which opens the file, checks its type and then asks for the
 * lock, and stores the descriptor only once the lock is granted. From then on the descriptor and
 * the Locked outcome travel together through moves until Release resets both.
 */
#include "engine/io/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace hw {

FolderLock FolderLock::Acquire(const std::filesystem::path& folder) {
    return Take(folder, true);
}

FolderLock FolderLock::AcquireIfPresent(const std::filesystem::path& folder) {
    return Take(folder, false);
}

FolderLock FolderLock::Take(const std::filesystem::path& folder, bool create) {
    // Starts out as Failed, so the error paths below only need to add a message.
    FolderLock lock;
    const std::filesystem::path file = folder / kFileName;
    // Never through a link, and never waiting on a pipe planted under the name.
    const int flags = (create ? O_RDWR | O_CREAT : O_RDONLY) | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
    int fd = ::open(file.c_str(), flags, 0644);
    if (fd < 0) {
        // ENOENT also covers a folder that does not exist. When creating, the same error is a real
        // failure and gets a message.
        if (!create && errno == ENOENT) {
            lock.outcome_ = Outcome::NoLockFile;
            return lock;
        }
        lock.message_ = "cannot open the lock file " + file.string() + ": " + std::strerror(errno);
        return lock;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        lock.message_ = "the lock file " + file.string() + " is not a regular file";
        return lock;
    }
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        // Saved first because close may overwrite errno.
        const int error = errno;
        ::close(fd);
        // flock belongs to the open file, not the process, so a second Acquire within one process
        // also ends here.
        if (error == EWOULDBLOCK) {
            lock.outcome_ = Outcome::InUse;
        } else {
            lock.message_ = "cannot lock " + file.string() + ": " + std::strerror(error);
        }
        return lock;
    }
    lock.fd_ = fd;
    lock.outcome_ = Outcome::Locked;
    return lock;
}

// The source is left with -1, so its destructor cannot close the descriptor that now belongs here.
FolderLock::FolderLock(FolderLock&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      outcome_(std::exchange(other.outcome_, Outcome::Failed)),
      message_(std::move(other.message_)) {}

FolderLock& FolderLock::operator=(FolderLock&& other) noexcept {
    if (this != &other) {
        // Gives up a lock already held here before its descriptor is overwritten, which would leak
        // it and keep that folder locked.
        Release();
        fd_ = std::exchange(other.fd_, -1);
        outcome_ = std::exchange(other.outcome_, Outcome::Failed);
        message_ = std::move(other.message_);
    }
    return *this;
}

FolderLock::~FolderLock() {
    Release();
}

void FolderLock::Release() {
    // Without a lock nothing changes, so an InUse outcome or a failure message stays readable.
    if (fd_ < 0) return;
    // Closing the only descriptor drops the lock.
    ::close(fd_);
    // Prevents a second close, which could hit an unrelated file that has since been given the
    // same number.
    fd_ = -1;
    outcome_ = Outcome::Failed;
    message_ = "the lock was given up";
}

}  // namespace hw
