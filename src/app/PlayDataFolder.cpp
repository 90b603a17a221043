/*
 * Gives a run its own temporary data folder and deletes it when the object dies. A non-empty
 * `path_` marks ownership. RemoveStale clears folders that outlived their run, and deletes one
 * only when its name, type, owner, age and lock all allow it.
 */
#include "app/PlayDataFolder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include "engine/io/FolderLock.h"

namespace hw::app {

namespace fs = std::filesystem;

bool PlayDataFolder::IsOurName(const std::string& name) {
    const std::string prefix = kPrefix;
    // The six matches the X's in Create's pattern; the two must change together.
    if (name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0)
        return false;
    // mkdtemp's letters.
    for (size_t i = prefix.size(); i < name.size(); ++i) {
        const char c = name[i];
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')))
            return false;
    }
    return true;
}

std::optional<PlayDataFolder> PlayDataFolder::Create(const fs::path& base, std::string& error) {
    std::string pattern = (base / (std::string(kPrefix) + "XXXXXX")).string();
    // mkdtemp replaces the X's in place, so `pattern` holds the real folder name afterwards.
    if (mkdtemp(pattern.data()) == nullptr) {
        error = "cannot make a temporary data folder in " + base.string() + ": " +
                std::strerror(errno);
        return std::nullopt;
    }
    return PlayDataFolder(fs::path(pattern));
}

int PlayDataFolder::RemoveStale(const fs::path& base, std::chrono::system_clock::time_point now) {
    int removed = 0;
    std::error_code ec;
    // A base that cannot be opened gives an empty range, so the result is 0.
    for (const fs::directory_entry& entry : fs::directory_iterator(base, ec)) {
        if (!IsOurName(entry.path().filename().string())) continue;
        struct stat st {};
        // lstat does not follow links, so a symlink with a matching name is not a directory here
        // and is left alone.
        if (::lstat(entry.path().c_str(), &st) != 0 || !S_ISDIR(st.st_mode) ||
            st.st_uid != ::geteuid())
            continue;
        const auto changed = std::chrono::system_clock::from_time_t(st.st_mtime);
        if (now - changed < kStaleAge) continue;
        {
            // A run that is still going holds the lock however old its folder looks.
            FolderLock lock = FolderLock::AcquireIfPresent(entry.path());
            if (lock.outcome() == FolderLock::Outcome::InUse ||
                lock.outcome() == FolderLock::Outcome::Failed)
                continue;
        }
        std::error_code removeEc;
        if (fs::remove_all(entry.path(), removeEc) > 0 && !removeEc) ++removed;
    }
    return removed;
}

PlayDataFolder::PlayDataFolder(PlayDataFolder&& other) noexcept
    : path_(std::move(other.path_)) {
    // A moved-from path has no guaranteed value; without the clear, the old object's destructor
    // could delete the folder now in use.
    other.path_.clear();
}

PlayDataFolder::~PlayDataFolder() {
    if (path_.empty()) return;
    std::error_code ec;
    fs::remove_all(path_, ec);
}

}  // namespace hw::app
