#pragma once
// Whole-file replacement that never leaves a half-written file behind: the bytes go to a
// temporary file in the same folder, are flushed to the disk, and only then renamed over the
// target (rename within one file system is atomic on POSIX). The folder is synced too, so the
// rename itself survives a power loss.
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

    /// Temporary file used while `target` is being replaced ("<name>.tmp" beside it).
    static std::filesystem::path TempPathFor(const std::filesystem::path& target);

    /// Replaces `target` with `bytes`. Returns false on any failure, describing it in `failure`
    /// when given; the old content of `target` is then untouched. `beforeRename`, when set, runs
    /// after the temporary file is complete and may return false to abandon the write — tests
    /// use it to stand in for a crash or a full disk at the worst moment.
    static bool Write(const std::filesystem::path& target, std::string_view bytes,
                      const std::function<bool()>& beforeRename = {}, Failure* failure = nullptr);
};

}  // namespace hw
