/*
 * Keeps up to `parallel` converter processes running at once. RasterizeAll starts jobs through
 * Spawn, records each pid with its job, and waits for a child to end before filling the freed
 * slot. After a failed job no more are started, but those still running are waited for.
 */
#include "Rasterizer.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>

extern char** environ;

namespace atlaspack {

namespace {

bool Spawn(const std::string& program, const RasterJob& job, pid_t& pid, std::string& error) {
    char zoom[32];
    std::snprintf(zoom, sizeof zoom, "%.4f", job.zoom);
    std::vector<std::string> args = {program,    "--format=png", std::string("--zoom=") + zoom,
                                     "--output", job.pngPath,    job.svgPath};
    std::vector<char*> argv;
    // argv points into the strings of args, so args must stay unchanged until the spawn call
    // returns.
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    // The error number comes back as the return value, so rc, not errno, goes to strerror.
    int rc = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ);
    if (rc != 0) {
        error = job.svgPath + ": cannot start " + program + ": " + std::strerror(rc);
        return false;
    }
    return true;
}

}  // namespace

bool RasterizeAll(const std::string& rsvgProgram, const std::vector<RasterJob>& jobs, int parallel,
                  std::string& error) {
    if (parallel < 1) parallel = 1;
    std::map<pid_t, const RasterJob*> running;
    size_t next = 0;
    bool ok = true;
    while (next < jobs.size() || !running.empty()) {
        while (ok && next < jobs.size() && static_cast<int>(running.size()) < parallel) {
            pid_t pid = 0;
            if (!Spawn(rsvgProgram, jobs[next], pid, error)) {
                ok = false;
                break;
            }
            running[pid] = &jobs[next++];
        }
        // A failed start with no children left ends here; waiting would fail with ECHILD and
        // overwrite the error.
        if (running.empty()) break;
        int status = 0;
        pid_t done = waitpid(-1, &status, 0);
        if (done < 0) {
            if (errno == EINTR) continue;
            error = std::string("waitpid: ") + std::strerror(errno);
            return false;
        }
        auto it = running.find(done);
        // waitpid(-1) can also reap a child started elsewhere in the process; its status is
        // ignored.
        if (it == running.end()) continue;
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            if (ok) error = it->second->svgPath + ": rsvg-convert failed";
            ok = false;
        }
        running.erase(it);
    }
    return ok;
}

}  // namespace atlaspack
