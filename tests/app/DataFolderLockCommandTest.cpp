// The data folder's lock seen from the command line: a second game on a folder in use, and a
// record written into one, are refused with a clear message and leave the folder as it was.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/io/FolderLock.h"
#include "support/ScopedTempDir.h"

namespace {

namespace fs = std::filesystem;
using hw::FolderLock;
using hw::test::ScopedTempDir;

std::string Slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void Write(const fs::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary) << text;
}

std::vector<std::string> Names(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

struct Result {
    int status = -1;
    std::string err;
};

// Runs homeward with the given (already quoted where needed) arguments; stderr kept aside.
Result Homeward(const ScopedTempDir& dir, const std::string& args) {
    const std::string cmd = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '" +
                            std::string(HW_HOMEWARD_EXE) + "' " + args + " >/dev/null 2>'" +
                            (dir / "stderr.txt").string() + "'";
    const int raw = std::system(cmd.c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, Slurp(dir / "stderr.txt")};
}

TEST(DataFolderLockCommandTest, ASecondGameOnAFolderInUseExitsWithAMessage) {
    ScopedTempDir dir;
    const fs::path data = dir / "data";
    fs::create_directories(data);
    Write(data / "prefs.json", "{\"music\":1}");
    FolderLock running = FolderLock::Acquire(data);
    ASSERT_TRUE(running.locked());
    const std::vector<std::string> before = Names(data);

    Result r = Homeward(dir, "--headless --frames 1 --data-dir '" + data.string() + "'");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("already running with the data folder"), std::string::npos) << r.err;
    EXPECT_EQ(Names(data), before);
    EXPECT_EQ(Slurp(data / "prefs.json"), "{\"music\":1}");
}

TEST(DataFolderLockCommandTest, RecordWriteRefusesAFolderInUse) {
    ScopedTempDir dir;
    Write(dir / "in.json", R"({"record":"UserData","currentCoin":25})");
    const std::string in = "'" + (dir / "in.json").string() + "'";

    // A folder that never held a game gets no lock file.
    fs::create_directories(dir / "plain");
    EXPECT_EQ(Homeward(dir, "record write " + in + " '" + (dir / "plain/u.vp").string() + "'")
                  .status,
              0);
    EXPECT_EQ(Names(dir / "plain"), (std::vector<std::string>{"u.vp"}));

    // A data folder whose game has ended is free.
    const fs::path data = dir / "data";
    fs::create_directories(data);
    FolderLock::Acquire(data);
    const std::string out = "'" + (data / "user_data.vp").string() + "'";
    EXPECT_EQ(Homeward(dir, "record write " + in + " " + out).status, 0);
    const std::string written = Slurp(data / "user_data.vp");

    FolderLock running = FolderLock::Acquire(data);
    ASSERT_TRUE(running.locked());
    Write(dir / "in.json", R"({"record":"UserData","currentCoin":99})");
    Result r = Homeward(dir, "record write " + in + " " + out);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("user_data.vp: the folder is the data folder of a running game"),
              std::string::npos)
        << r.err;
    EXPECT_EQ(Slurp(data / "user_data.vp"), written);
    EXPECT_EQ(Names(data), (std::vector<std::string>{FolderLock::kFileName, "user_data.vp"}));
}

}  // namespace
