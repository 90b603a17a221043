#pragma once
// One process at a time in a folder: an exclusive advisory lock (flock) on a lock file in it,
// held for as long as the FolderLock lives. The running game holds its data folder's lock, so a
// second game on the same folder, or a tool writing a record into it, is refused instead of
// racing the first one's saves. The kernel drops the lock when the process ends however it
// ends, so a crash never leaves a folder locked; the lock file itself stays (removing it would
// let two processes lock two different files).

#include <filesystem>
#include <string>

namespace hw {

class FolderLock {
  public:
    /// The lock file, directly in the locked folder.
    static constexpr const char* kFileName = "homeward.lock";

    enum class Outcome {
        Locked,      ///< the lock is ours until this object goes
        InUse,       ///< another process holds it
        NoLockFile,  ///< AcquireIfPresent only: the folder has no lock file, so nobody holds it
        Failed,      ///< the lock file could not be made or opened (see message())
    };

    /// Creates the lock file when missing and takes the lock without waiting.
    static FolderLock Acquire(const std::filesystem::path& folder);
    /// Takes the lock without waiting when the folder has a lock file; never creates one (for
    /// tools that write into folders that may or may not be a data folder).
    static FolderLock AcquireIfPresent(const std::filesystem::path& folder);

    FolderLock() = default;
    FolderLock(FolderLock&& other) noexcept;
    FolderLock& operator=(FolderLock&& other) noexcept;
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    ~FolderLock();

    Outcome outcome() const { return outcome_; }
    bool locked() const { return outcome_ == Outcome::Locked; }
    /// For Failed: what went wrong, naming the lock file.
    const std::string& message() const { return message_; }
    /// Gives the lock up (also done by the destructor).
    void Release();

  private:
    static FolderLock Take(const std::filesystem::path& folder, bool create);

    int fd_ = -1;
    Outcome outcome_ = Outcome::Failed;
    std::string message_;
};

}  // namespace hw
