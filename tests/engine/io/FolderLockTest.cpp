#include "engine/io/FolderLock.h"

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#include <gtest/gtest.h>

#include "IoTestFolder.h"

namespace fs = std::filesystem;
using hw::FolderLock;
using Outcome = FolderLock::Outcome;

namespace {

class FolderLockTest : public IoTestFolder {};

TEST_F(FolderLockTest, OneHolderAtATime) {
    FolderLock first = FolderLock::Acquire(dir);
    ASSERT_TRUE(first.locked()) << first.message();
    EXPECT_TRUE(fs::is_regular_file(dir / FolderLock::kFileName));
    // flock locks belong to the open file, so a second open in this process is refused too.
    EXPECT_EQ(FolderLock::Acquire(dir).outcome(), Outcome::InUse);
    EXPECT_EQ(FolderLock::AcquireIfPresent(dir).outcome(), Outcome::InUse);

    FolderLock moved = std::move(first);
    EXPECT_EQ(FolderLock::Acquire(dir).outcome(), Outcome::InUse);
    moved.Release();
    EXPECT_TRUE(FolderLock::AcquireIfPresent(dir).locked());
    EXPECT_TRUE(FolderLock::Acquire(dir).locked());
    // Releasing keeps the file: a lock on a file that was removed would lock nothing.
    EXPECT_TRUE(fs::exists(dir / FolderLock::kFileName));
}

TEST_F(FolderLockTest, AcquireIfPresentNeverCreatesTheFile) {
    FolderLock lock = FolderLock::AcquireIfPresent(dir);
    EXPECT_EQ(lock.outcome(), Outcome::NoLockFile);
    EXPECT_TRUE(fs::is_empty(dir));
}

// A process that dies without a word (SIGKILL) leaves the folder free.
TEST_F(FolderLockTest, TheLockDiesWithItsProcess) {
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        FolderLock lock = FolderLock::Acquire(dir);
        char c = lock.locked() ? 'y' : 'n';
        (void)!write(ready[1], &c, 1);
        pause();
        _exit(0);
    }
    char c = 0;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    EXPECT_EQ(c, 'y');
    EXPECT_EQ(FolderLock::Acquire(dir).outcome(), Outcome::InUse);
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    EXPECT_TRUE(FolderLock::Acquire(dir).locked());
    close(ready[0]);
    close(ready[1]);
}

// Something else under the lock file's name is refused with a message naming it, without
// following a link or waiting on a pipe.
TEST_F(FolderLockTest, ALockFileThatIsNotAFileIsRefused) {
    const fs::path file = dir / FolderLock::kFileName;
    const fs::path elsewhere = dir / "elsewhere";
    struct Case {
        const char* name;
        std::function<void()> plant;
    };
    const Case cases[] = {
        {"link", [&] { fs::create_symlink(elsewhere, file); }},
        {"pipe", [&] { ASSERT_EQ(mkfifo(file.c_str(), 0600), 0); }},
        {"folder", [&] { fs::create_directory(file); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(file);
        c.plant();
        for (bool create : {true, false}) {
            FolderLock lock = create ? FolderLock::Acquire(dir) : FolderLock::AcquireIfPresent(dir);
            EXPECT_EQ(lock.outcome(), Outcome::Failed);
            EXPECT_NE(lock.message().find(file.string()), std::string::npos) << lock.message();
        }
        EXPECT_FALSE(fs::exists(elsewhere));
    }
}

}  // namespace
