// play-level's throwaway data folder: gone after an interrupt, and the ones that runs killed
// outright left behind are cleared by the next run, never anything else.
#include <gtest/gtest.h>
#include <signal.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "app/PlayDataFolder.h"
#include "engine/io/FolderLock.h"
#include "support/ScopedTempDir.h"

// POSIX leaves this declaration to the program. StartPlayLevel copies the parent's environment
// from it, so the child runs with the same settings apart from the variables set there.
extern char** environ;

namespace {

namespace fs = std::filesystem;
using hw::FolderLock;
using hw::app::PlayDataFolder;
using hw::test::ScopedTempDir;
using namespace std::chrono_literals;

const fs::path kFixtures = fs::path(HW_TEST_DIR) / "levels" / "fixtures";

void Write(const fs::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary) << text;
}

// Sets the modification time back by the given amount. Call it after the folder has been filled,
// because creating an entry inside a folder renews that folder's time and would make it look fresh
// again.
void Age(const fs::path& p, std::chrono::minutes by) {
    fs::last_write_time(p, fs::file_time_type::clock::now() - by);
}

// Matches by name prefix alone, so files and links with the prefix count as well as folders. The
// order is whatever the directory iterator gives, which is enough for callers that test for
// emptiness or look at each name.
std::vector<std::string> PlayFolders(const fs::path& base) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(base)) {
        const std::string name = e.path().filename();
        if (name.starts_with(PlayDataFolder::kPrefix)) names.push_back(name);
    }
    return names;
}

// homeward play-level with TMPDIR at `tmp`, so its throwaway folder is made there.
pid_t StartPlayLevel(const fs::path& tmp, const std::vector<std::string>& extra) {
    std::vector<std::string> args = {HW_HOMEWARD_EXE, "play-level",
                                     (kFixtures / "levels/normal/fx_crowd.json").string()};
    args.insert(args.end(), extra.begin(), extra.end());
    // The argv entries point into the strings of args, so they are gathered only once args has its
    // final size. Growing the vector afterwards could move the strings and leave the pointers
    // dangling. The environment below is built in the same order.
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> env = {"TMPDIR=" + tmp.string(), "SDL_VIDEODRIVER=dummy",
                                    "SDL_AUDIODRIVER=dummy"};
    // An inherited TMPDIR is left out, so the child sees just the one set above and cannot pick
    // between two entries.
    for (char** e = environ; *e != nullptr; ++e)
        if (!std::string(*e).starts_with("TMPDIR=")) env.push_back(*e);
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const std::string log = (tmp / "stderr.txt").string();
    // Descriptor 2 goes to a file next to the throwaway folder. Its name lacks the play prefix, so
    // PlayFolders does not count it.
    posix_spawn_file_actions_addopen(&actions, 2, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // A test run started in the background has SIGINT ignored, which the child would inherit.
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGINT);
    sigaddset(&defaults, SIGTERM);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    // The default-signal set is ignored unless this flag is raised.
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF);
    pid_t pid = -1;
    // posix_spawn returns an error number rather than -1 and may leave pid unspecified on failure,
    // so pid is put back to -1 for the callers' check that it is above 0.
    if (posix_spawn(&pid, argv[0], &actions, &attr, argv.data(), envp.data()) != 0) pid = -1;
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

// The raw wait status, or -1 when the process did not end within `limit` (it is then killed).
int WaitFor(pid_t pid, std::chrono::seconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    int status = 0;
    while (std::chrono::steady_clock::now() < end) {
        // With WNOHANG waitpid returns 0 while the child still runs, so only a return equal to pid
        // means that status has been filled in.
        if (waitpid(pid, &status, WNOHANG) == pid) return status;
        std::this_thread::sleep_for(10ms);
    }
    kill(pid, SIGKILL);
    // The blocking wait after SIGKILL reaps the child so that no zombie stays behind. Its status
    // is dropped, and the caller gets -1, which does not pass for a normal exit.
    waitpid(pid, &status, 0);
    return -1;
}

// Waits until the game inside holds its lock before sending the signal, since an earlier one could
// arrive before there is a folder to clean up.
TEST(PlayLevelDataFolderTest, AnInterruptedRunRemovesItsFolderAndEndsByTheSignal) {
    for (int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(strsignal(signal));
        ScopedTempDir tmp("hw-playtmp");
        // With no strokes nothing is played, and the very high frame limit below keeps that limit
        // from ending the run before the signal does.
        Write(tmp / "idle.json", R"({"strokes": []})");
        pid_t pid = StartPlayLevel(tmp.path(), {"--input", (tmp / "idle.json").string(),
                                                "--report", (tmp / "report.json").string(),
                                                "--max-frames", "10000000"});
        ASSERT_GT(pid, 0);
        // Running: its folder exists and the game inside has locked it.
        bool running = false;
        for (auto end = std::chrono::steady_clock::now() + 60s;
             !running && std::chrono::steady_clock::now() < end;
             std::this_thread::sleep_for(20ms)) {
            // Probes each candidate without creating a lock file. InUse means another process
            // holds the lock. If the probe itself gets the lock, the temporary object gives it up
            // at the end of the statement, so the loop can try again.
            for (const std::string& name : PlayFolders(tmp.path()))
                running |= FolderLock::AcquireIfPresent(tmp / name).outcome() ==
                           FolderLock::Outcome::InUse;
        }
        ASSERT_TRUE(running) << "play-level never got going";
        kill(pid, signal);
        const int status = WaitFor(pid, 20s);
        ASSERT_NE(status, -1) << "play-level did not end after the signal";
        // A process that cleans up and then calls exit would report WIFEXITED. The check therefore
        // requires that the signal itself ends the process, as a shell or a calling script expects
        // after an interrupt.
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << status;
        EXPECT_TRUE(PlayFolders(tmp.path()).empty());
        EXPECT_FALSE(fs::exists(tmp / "report.json"));
    }
}

TEST(PlayLevelDataFolderTest, ARunClearsTheStaleFoldersOfKilledRuns) {
    ScopedTempDir tmp("hw-playtmp");
    fs::create_directories(tmp / "homeward-play-dead01");
    Write(tmp / "homeward-play-dead01" / "prefs.json", "{}");
    // Comes after prefs.json is written, as that write would otherwise reset the folder's age.
    Age(tmp / "homeward-play-dead01", 60min);
    const fs::path script = kFixtures / "scripts/normal/fx_crowd.win.json";
    pid_t pid = StartPlayLevel(tmp.path(), {"--input", script.string(), "--report",
                                            (tmp / "report.json").string()});
    ASSERT_GT(pid, 0);
    const int status = WaitFor(pid, 120s);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    // Covers two removals at once: the aged folder left by the killed run and the folder this run
    // made for itself.
    EXPECT_TRUE(PlayFolders(tmp.path()).empty());
    EXPECT_TRUE(fs::exists(tmp / "report.json"));
}

// Only a real folder of ours, unchanged for a while, that no running game has locked.
TEST(PlayLevelDataFolderTest, OnlyStaleFoldersOfOurOwnAreRemoved) {
    ScopedTempDir tmp("hw-playtmp");
    ScopedTempDir elsewhere("hw-elsewhere");
    const fs::path base = tmp.path();
    // Keeps the live case's lock held across the first RemoveStale call; clearing the vector later
    // stands for that game ending.
    std::vector<FolderLock> held;
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
        bool removed;
    };
    // The nested folder makes each case non-empty, so removal has to be recursive to succeed.
    auto folder = [](const fs::path& p) { fs::create_directories(p / "sub"); };
    // Each kept case breaks one condition. The removed names end in six characters after the
    // prefix, while "abc" has three and "toolong" seven; the others have a held lock, a foreign
    // prefix, a link or a plain file.
    const Case cases[] = {
        {"homeward-play-dead01", folder, true},
        {"homeward-play-done01",
         [&](const fs::path& p) {
             folder(p);
             FolderLock::Acquire(p);  // a lock file nobody holds
         },
         true},
        {"homeward-play-live01",
         [&](const fs::path& p) {
             folder(p);
             held.push_back(FolderLock::Acquire(p));
         },
         false},
        {"homeward-play-abc", folder, false},
        {"homeward-play-toolong", folder, false},
        {"other-play-dead01", folder, false},
        {"homeward-play-link01",
         [&](const fs::path& p) { fs::create_directory_symlink(elsewhere.path(), p); }, false},
        {"homeward-play-file01", [](const fs::path& p) { Write(p, "x"); }, false},
    };
    for (const Case& c : cases) {
        c.make(base / c.name);
        // last_write_time follows links, so aging the link would age its target instead. The
        // target is aged separately below, which means that the link is not spared merely because
        // its target is recent.
        if (!fs::is_symlink(base / c.name)) Age(base / c.name, 60min);
    }
    Age(elsewhere.path(), 60min);
    fs::create_directories(base / "homeward-play-young1");  // fresh: may be starting up

    // The two are dead01, which has no lock file, and done01, whose lock file is not held.
    EXPECT_EQ(PlayDataFolder::RemoveStale(base), 2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // symlink_status looks at the link itself, so link01 counts as present without regard to
        // its target.
        EXPECT_EQ(!fs::exists(fs::symlink_status(base / c.name)), c.removed);
    }
    EXPECT_TRUE(fs::exists(base / "homeward-play-young1"));
    EXPECT_TRUE(fs::exists(elsewhere.path()));
    // The same folders once the young one has aged and the live one's game has ended.
    held.clear();
    // Passing a later time ages the young folder without touching it or sleeping. The two removed
    // now are young1 and live01, as the first pass already took dead01 and done01.
    const auto later = std::chrono::system_clock::now() + PlayDataFolder::kStaleAge + 1min;
    EXPECT_EQ(PlayDataFolder::RemoveStale(base, later), 2);
}

}  // namespace
