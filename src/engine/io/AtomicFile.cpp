#include "engine/io/AtomicFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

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

}  // namespace

std::filesystem::path AtomicFile::TempPathFor(const std::filesystem::path& target) {
    std::filesystem::path tmp = target;
    tmp += ".tmp";
    return tmp;
}

bool AtomicFile::Write(const std::filesystem::path& target, std::string_view bytes,
                       const std::function<bool()>& beforeRename, Failure* failure) {
    using Step = Failure::Step;
    const std::filesystem::path tmp = TempPathFor(target);
    auto fail = [&](Step step, int error, const std::string& what) {
        Describe(failure, step, error,
                 error != 0 ? what + ": " + std::strerror(error) : what);
    };
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        fail(Step::CreateTemp, errno, "cannot create " + tmp.string());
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
