#pragma once
// Whole-file replacement that never leaves a half-written file behind: the bytes go to a
// temporary file in the same folder, are flushed to the disk, and only then renamed over the
// target (rename within one file system is atomic on POSIX). The folder is synced too, so the
// rename itself survives a power loss.
//
// The temporary file has a name of its own for every write ("<name>.tmp-XXXXXX", six random
// letters or digits) and is created exclusively without following links, so two writers of one
// target never share a file, and whatever lies in the folder under a temporary-looking name (a
// link, a pipe, a folder left by someone else) is never opened or written through: the write
// just picks another name. The last complete write wins; the target is always one of them.
//
// Nothing here logs: the caller decides how a failure is reported, from the Failure it gets back.

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace hw {

class AtomicFile {
  public:
    /// Why a write did not happen. Whenever there is one, the target still holds its old content
    /// and the temporary file has been removed.
    struct Failure {
        enum class Step { CreateTemp, WriteTemp, SyncTemp, CloseTemp, Abandoned, Rename };
        Step step = Step::CreateTemp;
        int error = 0;        ///< errno of the call that failed; 0 when the write was abandoned
        std::string message;  ///< one line naming the file and the cause
    };

    /// True when `fileName` (a name without folder) is one of our temporary files: for
    /// `targetName` when given, else for any target.
    static bool IsTempFileName(std::string_view fileName, std::string_view targetName = {});

    /// Removes the temporary files a write that never reached its rename left in `folder` (a
    /// crash, a kill): regular files named as ours, for `targetName` only when given. Anything
    /// else — links, folders, other names — is left alone. Only call it while no other process
    /// may be writing there (the data folder's lock). The number of files removed.
    static int RemoveStaleTemps(const std::filesystem::path& folder,
                                std::string_view targetName = {});

    /// Replaces `target` with `bytes`. Returns false on any failure, describing it in `failure`
    /// when given; the old content of `target` is then untouched. `beforeRename`, when set, runs
    /// after the temporary file is complete and may return false to abandon the write — tests
    /// use it to stand in for a crash or a full disk at the worst moment. Safe to call from
    /// several threads or processes on one target at once.
    static bool Write(const std::filesystem::path& target, std::string_view bytes,
                      const std::function<bool()>& beforeRename = {}, Failure* failure = nullptr);
};

}  // namespace hw
