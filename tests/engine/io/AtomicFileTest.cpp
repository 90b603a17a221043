#include "engine/io/AtomicFile.h"

#include <cerrno>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "IoTestFolder.h"

namespace fs = std::filesystem;
using hw::AtomicFile;
using Step = AtomicFile::Failure::Step;

namespace {

class AtomicFileTest : public IoTestFolder {
  protected:
    fs::path File() const { return dir / "store.json"; }
};

TEST_F(AtomicFileTest, WritesExactBytesAndReplacesOldContent) {
    const std::string first("one\0two\r\n\xff", 10);
    ASSERT_TRUE(AtomicFile::Write(File(), first));
    EXPECT_EQ(ReadRaw(File()), first);

    ASSERT_TRUE(AtomicFile::Write(File(), "x"));
    EXPECT_EQ(ReadRaw(File()), "x");
    EXPECT_FALSE(fs::exists(AtomicFile::TempPathFor(File())));

    ASSERT_TRUE(AtomicFile::Write(File(), ""));
    EXPECT_EQ(fs::file_size(File()), 0u);
}

TEST_F(AtomicFileTest, TempFileSitsBesideTheTarget) {
    EXPECT_EQ(AtomicFile::TempPathFor(dir / "a" / "prefs.json"), dir / "a" / "prefs.json.tmp");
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
        std::string messageNames;  // file named in the message, relative to the folder
    };
    const Case cases[] = {
        // A folder in the temp file's place makes the write fail even for root.
        {"temp path blocked",
         [](const fs::path& t) { fs::create_directories(AtomicFile::TempPathFor(t) / "blocker"); },
         {}, Step::CreateTemp, EISDIR, "store.json.tmp"},
        {"abandoned before rename", [](const fs::path&) {}, [] { return false; }, Step::Abandoned,
         0, "store.json"},
        // Renaming a file over a folder that has content fails after the temp file is complete.
        {"target is a folder",
         [](const fs::path& t) {
             fs::remove(t);
             fs::create_directories(t / "inside");
         },
         {}, Step::Rename, EISDIR, "store.json"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir);
        fs::create_directories(dir);
        WriteRaw(File(), "old");
        c.arrange(File());

        AtomicFile::Failure failure;
        EXPECT_FALSE(AtomicFile::Write(File(), "new", c.beforeRename, &failure));
        EXPECT_EQ(failure.step, c.step);
        EXPECT_EQ(failure.error, c.error);
        EXPECT_NE(failure.message.find((dir / c.messageNames).string()), std::string::npos)
            << failure.message;
        if (fs::is_directory(File())) {
            EXPECT_TRUE(fs::exists(File() / "inside"));
        } else {
            EXPECT_EQ(ReadRaw(File()), "old");
        }
        if (c.step != Step::CreateTemp) {
            EXPECT_FALSE(fs::exists(AtomicFile::TempPathFor(File())));
        }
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
