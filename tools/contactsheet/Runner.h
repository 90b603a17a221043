#pragma once
// Runs a batch of programs, a few at a time. Each is started with an argument vector
// (posix_spawnp), never through a shell, so level and folder names reach the program
// untouched whatever characters they hold. Its output and errors go to files in the job's
// own folder, read back when it ends.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace contactsheet {

struct RunJob {
    std::vector<std::string> args;  ///< args[0] is the program (searched on PATH without a '/')
    std::filesystem::path workDir;  ///< must exist; receives stdout.txt and stderr.txt
};

struct RunOutcome {
    bool started = false;
    bool exited = false;  ///< false: not started, or ended by a signal
    int exitStatus = -1;
    std::string error;   ///< why it could not start, or the signal that ended it
    std::string stdErr;  ///< what the program wrote on stderr
    bool Succeeded() const { return exited && exitStatus == 0; }
};

/// Runs every job with at most `parallel` at once, in the order given, calling `onDone`
/// (on this thread) as each one ends, so its results can be taken and its folder removed
/// before the rest finish. A job that cannot be started is reported through `onDone` too;
/// the others still run. `extraEnv` ("NAME=value") is added to the environment each program
/// inherits, unless that name is already set.
void RunAll(const std::vector<RunJob>& jobs, int parallel, const std::vector<std::string>& extraEnv,
            const std::function<void(size_t, const RunOutcome&)>& onDone);

}  // namespace contactsheet
