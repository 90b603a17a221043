/*
 * Runs child processes up to a limit and hands each outcome to a callback on the calling thread.
 * RunAll fills the free slots through Spawn, blocks until some child ends, reads back its error
 * file and reports it, then fills the slot again. A map from process id to job index links an
 * ended child to its job. The wait is for any child of this process, so one started elsewhere
 * would be reaped here too and its status dropped.
 */
#include "Runner.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <map>

#include "engine/io/TextFile.h"

extern char** environ;

namespace contactsheet {

namespace {

// Copies the current environment and adds only names not yet set: with SDL_VIDEODRIVER=x11 already
// exported, "SDL_VIDEODRIVER=dummy" is left out and the user's choice stands.
std::vector<std::string> MergedEnvironment(const std::vector<std::string>& extra) {
    std::vector<std::string> env;
    for (char** e = environ; e && *e; ++e) env.emplace_back(*e);
    for (const std::string& kv : extra) {
        std::string name = kv.substr(0, kv.find('='));
        if (!std::getenv(name.c_str())) env.push_back(kv);
    }
    return env;
}

// The result points into the given strings, which must outlive it unchanged. The closing null
// marks the end of the array for posix_spawnp.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
    std::vector<char*> out;
    for (std::string& s : strings) out.push_back(s.data());
    out.push_back(nullptr);
    return out;
}

bool Spawn(const RunJob& job, std::vector<std::string>& env, pid_t& pid, std::string& error) {
    if (job.args.empty()) {
        error = "no program to run";
        return false;
    }
    // Copied because the argument array needs writable char pointers and the job is const.
    std::vector<std::string> args = job.args;
    std::vector<char*> argv = Pointers(args);
    std::vector<char*> envp = Pointers(env);
    std::string out = (job.workDir / "stdout.txt").string();
    std::string err = (job.workDir / "stderr.txt").string();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // A program that reads its input sees end of file at once instead of waiting on the terminal.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    // The child opens these files itself, so the parent holds no descriptors to close.
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // The tool may ignore SIGPIPE (so a closed pipe on its error stream does not stop it before
    // it cleans up); the programs it runs get the default back.
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF);
    // The error number is the return value, not errno, which is why rc goes to strerror below.
    int rc = posix_spawnp(&pid, job.args[0].c_str(), &actions, &attr, argv.data(), envp.data());
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        error = "cannot start " + job.args[0] + ": " + std::strerror(rc);
        return false;
    }
    return true;
}

std::string ReadFile(const std::filesystem::path& path) {
    std::string text;
    hw::ReadTextFile(path, text);  // a missing or unreadable file reads as empty
    return text;
}

}  // namespace

void RunAll(const std::vector<RunJob>& jobs, int parallel, const std::vector<std::string>& extraEnv,
            const std::function<void(size_t, const RunOutcome&)>& onDone) {
    if (parallel < 1) parallel = 1;
    std::vector<std::string> env = MergedEnvironment(extraEnv);
    std::map<pid_t, size_t> running;
    size_t next = 0;
    // Goes on until no job is left to start and none is still running.
    while (next < jobs.size() || !running.empty()) {
        while (next < jobs.size() && static_cast<int>(running.size()) < parallel) {
            pid_t pid = 0;
            RunOutcome failed;
            // A job that fails to start takes no slot, so the inner loop moves straight on to the
            // next one.
            if (!Spawn(jobs[next], env, pid, failed.error)) {
                onDone(next++, failed);
                continue;
            }
            running[pid] = next++;
        }
        // Reached when the last jobs all failed to start: there is no child to wait for, and the
        // outer condition then ends the loop.
        if (running.empty()) continue;
        int status = 0;
        pid_t done = waitpid(-1, &status, 0);
        if (done < 0) {
            // A signal interrupted the wait; no child was collected, so wait again.
            if (errno == EINTR) continue;
            // No child left to wait for (someone else reaped ours): report what remains.
            std::string why = std::string("waitpid: ") + std::strerror(errno);
            for (auto& [pid, index] : running) {
                RunOutcome lost;
                lost.started = true;
                lost.error = why;
                onDone(index, lost);
            }
            running.clear();
            continue;
        }
        auto it = running.find(done);
        if (it == running.end()) continue;
        // The index is copied out first, because erasing the entry invalidates the iterator.
        size_t index = it->second;
        running.erase(it);
        RunOutcome outcome;
        outcome.started = true;
        if (WIFEXITED(status)) {
            outcome.exited = true;
            outcome.exitStatus = WEXITSTATUS(status);
        } else if (WIFSIGNALED(status)) {
            outcome.error = std::string("ended by signal ") + strsignal(WTERMSIG(status));
        }
        // Must be read before onDone, since the callback may remove the job's folder.
        outcome.stdErr = ReadFile(jobs[index].workDir / "stderr.txt");
        onDone(index, outcome);
    }
}

}  // namespace contactsheet
