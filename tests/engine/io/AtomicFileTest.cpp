#include "engine/io/AtomicFile.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "IoTestFolder.h"

namespace fs = std::filesystem;
using hw::AtomicFile;
using Step = AtomicFile::Failure::Step;

namespace {

class AtomicFileTest : public IoTestFolder {
  protected:
    fs::path File() const { return dir / "store.json"; }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }
};

TEST_F(AtomicFileTest, WritesExactBytesAndReplacesOldContent) {
    const std::string first("one\0two\r\n\xff", 10);
    ASSERT_TRUE(AtomicFile::Write(File(), first));
    EXPECT_EQ(ReadRaw(File()), first);

    ASSERT_TRUE(AtomicFile::Write(File(), "x"));
    EXPECT_EQ(ReadRaw(File()), "x");
    EXPECT_EQ(Names(), (std::vector<std::string>{"store.json"}));  // no temporary file left

    ASSERT_TRUE(AtomicFile::Write(File(), ""));
    EXPECT_EQ(fs::file_size(File()), 0u);
}

// Every write has a temporary file of its own beside the target, named as ours.
TEST_F(AtomicFileTest, EachWriteUsesAFreshTemporaryFileBesideTheTarget) {
    std::vector<std::string> seen;
    auto look = [&] {
        for (const std::string& name : Names())
            if (name != "store.json") seen.push_back(name);
        return true;
    };
    ASSERT_TRUE(AtomicFile::Write(File(), "a", look));
    ASSERT_TRUE(AtomicFile::Write(File(), "b", look));
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_NE(seen[0], seen[1]);
    for (const std::string& name : seen) EXPECT_TRUE(AtomicFile::IsTempFileName(name, "store.json"));
}

TEST_F(AtomicFileTest, TemporaryNamesAreRecognisedExactly) {
    struct Case {
        const char* name;
        const char* target;
        bool ours;
    };
    const Case cases[] = {
        {"store.json.tmp-a1B2c3", "store.json", true},
        {"store.json.tmp-a1B2c3", "", true},
        {"prefs.json.tmp-a1B2c3", "store.json", false},
        {"store.json.tmp", "", false},            // the old fixed name is not this pattern
        {"store.json.tmp-a1B2c", "", false},      // five letters
        {"store.json.tmp-a1B2c34", "store.json", false},
        {"store.json.tmp-a1B2c!", "", false},
        {".tmp-a1B2c3", "", false},              // no target name at all
        {"store.json", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(AtomicFile::IsTempFileName(c.name, c.target), c.ours);
    }
}

// Whatever lies under a temporary-looking name — the name earlier versions always used, with a
// link to a file elsewhere, a pipe or a folder there — is never opened, written through or
// removed, and the write still succeeds.
TEST_F(AtomicFileTest, EntriesPlantedUnderTemporaryNamesAreNeverUsed) {
    const fs::path outside = dir / "outside";
    fs::create_directories(outside);
    const fs::path victim = outside / "victim.txt";
    const fs::path planted = dir / "store.json.tmp";
    struct Case {
        const char* name;
        std::function<void()> plant;
        fs::file_type type;
    };
    const Case cases[] = {
        {"link to a file elsewhere", [&] { fs::create_symlink(victim, planted); },
         fs::file_type::symlink},
        // The pipe has a reader, so a write that did open it would not block the test.
        {"pipe", [&] { ASSERT_EQ(mkfifo(planted.c_str(), 0600), 0); }, fs::file_type::fifo},
        {"folder", [&] { fs::create_directories(planted / "inside"); },
         fs::file_type::directory},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(planted);
        WriteRaw(victim, "untouched");
        WriteRaw(File(), "old");
        c.plant();
        int reader = -1;
        if (c.type == fs::file_type::fifo) reader = ::open(planted.c_str(), O_RDONLY | O_NONBLOCK);

        AtomicFile::Failure failure;
        EXPECT_TRUE(AtomicFile::Write(File(), "new", {}, &failure)) << failure.message;
        EXPECT_EQ(fs::symlink_status(File()).type(), fs::file_type::regular);
        EXPECT_EQ(ReadRaw(File()), "new");
        EXPECT_EQ(ReadRaw(victim), "untouched");
        EXPECT_EQ(fs::symlink_status(planted).type(), c.type);
        if (reader >= 0) {
            char buf[8];
            EXPECT_EQ(::read(reader, buf, sizeof buf), 0) << "the pipe was written";
            ::close(reader);
        }
    }
}

TEST_F(AtomicFileTest, StaleTemporaryFilesAreRemovedAndNothingElse) {
    const fs::path outside = dir / "outside";
    fs::create_directories(outside);
    WriteRaw(outside / "victim", "keep");
    const std::vector<std::string> regular = {"store.json.tmp-abc123", "prefs.json.tmp-XYZ789",
                                              "store.json.tmp", "store.json.tmp-abc12",
                                              "store.json"};
    auto plant = [&] {
        for (const std::string& name : regular) WriteRaw(dir / name, "x");
        fs::create_directories(dir / "store.json.tmp-folder");
        fs::create_symlink(outside / "victim", dir / "store.json.tmp-link12");
    };
    plant();
    // Only the target's own.
    EXPECT_EQ(AtomicFile::RemoveStaleTemps(dir, "store.json"), 1);
    EXPECT_FALSE(fs::exists(dir / "store.json.tmp-abc123"));
    EXPECT_TRUE(fs::exists(dir / "prefs.json.tmp-XYZ789"));
    // Any target's.
    EXPECT_EQ(AtomicFile::RemoveStaleTemps(dir), 1);
    EXPECT_EQ(Names(),
              (std::vector<std::string>{"outside", "store.json", "store.json.tmp",
                                        "store.json.tmp-abc12", "store.json.tmp-folder",
                                        "store.json.tmp-link12"}));
    EXPECT_EQ(ReadRaw(outside / "victim"), "keep");
    EXPECT_EQ(AtomicFile::RemoveStaleTemps(dir / "absent"), 0);
}

// Each way a replacement can fail keeps the old file, leaves no temporary file of its own
// behind, and says which step failed and on which file.
TEST_F(AtomicFileTest, FailureKeepsOldFileAndSaysWhy) {
    struct Case {
        const char* name;
        std::function<void(const fs::path& target)> arrange;
        std::function<bool()> beforeRename;
        Step step;
        int error;
        bool fileSizeLimit;  // stands in for a full disk
    };
    const Case cases[] = {
        {"abandoned before rename", [](const fs::path&) {}, [] { return false; }, Step::Abandoned,
         0, false},
        // Renaming a file over a folder that has content fails after the temp file is complete.
        {"target is a folder",
         [](const fs::path& t) {
             fs::remove(t);
             fs::create_directories(t / "inside");
         },
         {}, Step::Rename, EISDIR, false},
        {"disk full", [](const fs::path&) {}, {}, Step::WriteTemp, EFBIG, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir);
        fs::create_directories(dir);
        WriteRaw(File(), "old");
        c.arrange(File());

        AtomicFile::Failure failure;
        bool ok;
        if (c.fileSizeLimit) {
            // Writes past 2 bytes fail with EFBIG (for root too) once the signal is ignored.
            struct rlimit before {};
            ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
            struct rlimit small = before;
            small.rlim_cur = 2;
            auto oldHandler = signal(SIGXFSZ, SIG_IGN);
            ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
            ok = AtomicFile::Write(File(), "new content", c.beforeRename, &failure);
            setrlimit(RLIMIT_FSIZE, &before);
            signal(SIGXFSZ, oldHandler);
        } else {
            ok = AtomicFile::Write(File(), "new", c.beforeRename, &failure);
        }
        EXPECT_FALSE(ok);
        EXPECT_EQ(failure.step, c.step);
        EXPECT_EQ(failure.error, c.error);
        EXPECT_NE(failure.message.find(File().string()), std::string::npos) << failure.message;
        if (fs::is_directory(File())) {
            EXPECT_TRUE(fs::exists(File() / "inside"));
        } else {
            EXPECT_EQ(ReadRaw(File()), "old");
        }
        for (const std::string& name : Names())
            EXPECT_FALSE(AtomicFile::IsTempFileName(name)) << name << " left behind";
    }
}

TEST_F(AtomicFileTest, MissingFolderFailsWithoutCreatingIt) {
    const fs::path target = dir / "absent" / "store.json";
    AtomicFile::Failure failure;
    EXPECT_FALSE(AtomicFile::Write(target, "x", {}, &failure));
    EXPECT_EQ(failure.step, Step::CreateTemp);
    EXPECT_EQ(failure.error, ENOENT);
    EXPECT_FALSE(fs::exists(dir / "absent"));
    // Without a place to describe it, a failure is still a plain false.
    EXPECT_FALSE(AtomicFile::Write(target, "x"));
}

}  // namespace
