// One run per data folder: a second run on a locked folder is refused before it touches
// anything there, and a run that got the folder clears the temporary files of interrupted saves.
#include <gtest/gtest.h>
#include <spdlog/sinks/ringbuffer_sink.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/io/FolderLock.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/RuntimeTestSupport.h"

namespace hw {
namespace {

namespace fs = std::filesystem;
using test::ScopedTempDir;

ApplicationOptions Options(const fs::path& data, bool headless) {
    ApplicationOptions o;
    o.headless = headless;
    o.frames = 1;
    o.fixedDt = true;
    o.dataDir = data;
    o.assetsDir = HW_ASSETS_DIR;
    return o;
}

std::vector<std::string> Names(const fs::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

class Log {
  public:
    Log() { spdlog::default_logger()->sinks().push_back(sink_); }
    ~Log() {
        auto& sinks = spdlog::default_logger()->sinks();
        sinks.erase(std::remove(sinks.begin(), sinks.end(), sink_), sinks.end());
    }
    std::string Text() const {
        std::string all;
        for (const std::string& line : sink_->last_formatted()) all += line;
        return all;
    }

  private:
    std::shared_ptr<spdlog::sinks::ringbuffer_sink_mt> sink_ =
        std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(64);
};

// The held lock stands for a game already running there. Headless the refusal is a log line;
// in a window it is also shown in a box. Either way nothing in the folder changes: no log file,
// no preferences, the leftover temporary file still there for its owner.
TEST(DataFolderLockTest, ASecondRunOnALockedFolderIsRefusedAndTouchesNothing) {
    ScopedTempDir dir;
    const fs::path data = dir / "data";
    fs::create_directories(data);
    test::WriteText(data / "prefs.json", "{\"music\":1}");
    test::WriteText(data / "user_data.vp.tmp-a1b2c3", "in flight");
    FolderLock running = FolderLock::Acquire(data);
    ASSERT_TRUE(running.locked());
    const std::vector<std::string> before = Names(data);

    for (bool headless : {true, false}) {
        SCOPED_TRACE(headless ? "headless" : "window");
        Log log;
        std::vector<std::string> boxes;
        Application app(Options(data, headless));
        app.SetErrorDialog([&](const std::string& title, const std::string& text) {
            boxes.push_back(title + ": " + text);
        });
        EXPECT_EQ(app.Run(), kExitFailure);
        EXPECT_NE(log.Text().find("already running with the data folder '" + data.string()),
                  std::string::npos)
            << log.Text();
        ASSERT_EQ(boxes.size(), headless ? 0u : 1u);
        if (!headless) {
            EXPECT_NE(boxes[0].find(data.string()), std::string::npos) << boxes[0];
        }
        EXPECT_EQ(Names(data), before);
        EXPECT_EQ(app.framesRun(), 0);
    }
}

TEST(DataFolderLockTest, ARunHoldsTheLockToTheEndAndClearsStaleTemporaryFiles) {
    ScopedTempDir dir;
    const fs::path data = dir / "data";
    fs::create_directories(data / "user_data.vp.tmp-folder");
    test::WriteText(data / "user_data.vp.tmp-a1b2c3", "half a record");
    test::WriteText(data / "prefs.json.tmp-Z9y8X7", "{\"half");
    test::WriteText(data / "notes.txt", "not ours to clear");

    Application app(Options(data, true));
    FolderLock::Outcome during = FolderLock::Outcome::Failed;
    app.SetBeforeFrame([&](Application&, int) { during = FolderLock::Acquire(data).outcome(); });
    EXPECT_EQ(app.Run(), kExitOk);
    EXPECT_EQ(during, FolderLock::Outcome::InUse);
    EXPECT_TRUE(FolderLock::Acquire(data).locked());  // given up when the run ended
    const std::vector<std::string> names = Names(data);
    for (const char* gone : {"user_data.vp.tmp-a1b2c3", "prefs.json.tmp-Z9y8X7"})
        EXPECT_EQ(std::count(names.begin(), names.end(), gone), 0) << gone;
    for (const char* kept : {"user_data.vp.tmp-folder", "notes.txt", FolderLock::kFileName})
        EXPECT_EQ(std::count(names.begin(), names.end(), kept), 1) << kept;
}

}  // namespace
}  // namespace hw
