/*
 * Runs the save store against a real temporary folder and checks the files, the returned records
 * and the log lines. The fixture gives each test its own folder and captures the default logger,
 * and a fixed clock makes the names of files moved aside predictable. A central rule runs through
 * the later tests: a file that is unusable is moved aside, one that cannot be read or moved is
 * kept and blocks saving under its key for that store, and a failed save leaves the old file in
 * place. Read failures are injected through RecordReading or caused with real process limits.
 */
#include <gtest/gtest.h>
#include <spdlog/sinks/ringbuffer_sink.h>
#include <spdlog/spdlog.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/io/FolderLock.h"
#include "game/data/records/RecordCodec.h"
#include "game/data/records/SaveLoadSystem.h"
#include "support/ScopedTempDir.h"

namespace fs = std::filesystem;

namespace {

// Gives the suffix 20260304-050607 that the tests expect in the names of files moved aside.
LocalDateTime FixedNow() {
    return LocalDateTime{2026, 3, 4, 5, 6, 7, 0};
}

// Swaps the process-wide default logger for one that keeps its lines in memory, so tests can
// search what the store reported. The former logger is put back after each test.
class SaveLoadSystemTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Holds the last 64 lines. Tests that compare the number of lines before and after a call
        // depend on staying below that, since a full buffer no longer grows.
        sink_ = std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(64);
        previous_ = spdlog::default_logger();
        spdlog::set_default_logger(std::make_shared<spdlog::logger>("test", sink_));
    }
    void TearDown() override {
        spdlog::set_default_logger(previous_);
    }

    std::string Dir() const { return root_.string(); }
    std::vector<std::string> Logs() const { return sink_->last_formatted(); }
    bool Logged(const std::string& text) const {
        for (const std::string& line : Logs()) {
            if (line.find(text) != std::string::npos) return true;
        }
        return false;
    }
    // Lists one level of the folder, subfolders and leftover temporary files included. Directory
    // order is unspecified, hence the sort before comparing with a fixed list.
    std::vector<std::string> Entries() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(root_))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    // Returns an empty string when the file cannot be opened.
    static std::string ReadFile(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    static void WriteFile(const fs::path& path, const std::string& bytes) {
        // The unnamed stream is destroyed at the end of this statement, so the bytes are written
        // out before the function returns.
        std::ofstream(path, std::ios::binary) << bytes;
    }

    hw::test::ScopedTempDir tmp_{"hw-records"};
    // Must stay below tmp_: members are initialized in the order they are declared, and this one
    // takes its value from it.
    const fs::path root_ = tmp_.path();
    std::shared_ptr<spdlog::sinks::ringbuffer_sink_mt> sink_;
    std::shared_ptr<spdlog::logger> previous_;
};

}  // namespace

TEST_F(SaveLoadSystemTest, FreshInstallHasNoRecords) {
    SaveLoadSystem store(Dir(), FixedNow);
    EXPECT_FALSE(store.HasKey("user_data"));
    EXPECT_FALSE(store.HasKey("petmod_data"));
    EXPECT_FALSE(store.Load<UserData>("user_data"));
    EXPECT_TRUE(Logged("save file not found in " + Dir() + "/user_data.vp"));
    // Load reports a missing file with an empty result, while LoadOrFresh turns the same case into
    // a fresh record.
    EXPECT_TRUE(store.LoadOrFresh<UserData>("user_data").SameValues(UserData()));
    EXPECT_TRUE(Entries().empty());  // a failed load touches nothing
}

TEST_F(SaveLoadSystemTest, PathsAreJoinedVerbatim) {
    SaveLoadSystem store(Dir(), FixedNow);
    // Capitals and the space stay as given. Records end in .vp and texts in .txt, so one key can
    // be used for both without a clash.
    EXPECT_EQ(store.RecordPath("user_data"), Dir() + "/user_data.vp");
    EXPECT_EQ(store.RecordPath("K", "Sub Dir"), Dir() + "/Sub Dir/K.vp");
    EXPECT_EQ(store.TextPath("K", "f"), Dir() + "/f/K.txt");
}

TEST_F(SaveLoadSystemTest, SaveThenLoadGivesEqualRecords) {
    SaveLoadSystem store(Dir(), FixedNow);
    UserData data;
    data.currentCoin = 40;
    data.boughtSkinSetIds = IntList();                             // empty list
    data.unlockedSkinSetIds = IntList::FromStored({3, 4}, 32, 7);  // spare capacity
    data.endGameSkinSetData = std::make_shared<std::vector<int32_t>>(std::vector<int32_t>{5, 1});
    ASSERT_TRUE(store.Save(data, "user_data"));
    EXPECT_TRUE(store.HasKey("user_data"));
    auto loaded = store.Load<UserData>("user_data");
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(loaded->SameValues(data));
    EXPECT_FALSE(loaded->trySkinSetData);  // absent stays absent
    EXPECT_EQ(loaded->unlockedSkinSetIds.items(), (std::vector<int32_t>{3, 4}));

    PetModData pet;
    pet.currentSkinId = 2;
    ASSERT_TRUE(store.Save(pet, "petmod_data"));
    EXPECT_EQ(store.Load<PetModData>("petmod_data")->currentSkinId, 2);

    // Saving again leaves one file holding only the second record, and no temporary file.
    data.currentCoin = 41;
    ASSERT_TRUE(store.Save(data, "user_data"));
    EXPECT_EQ(store.Load<UserData>("user_data")->currentCoin, 41);
    EXPECT_EQ(Entries(), (std::vector<std::string>{"petmod_data.vp", "user_data.vp"}));
}

TEST_F(SaveLoadSystemTest, RecordOperationsSaveThroughTheStore) {
    SaveLoadSystem store(Dir(), FixedNow);
    UserData data;
    // The record knows nothing about the store; it calls this function when an operation saves.
    // BuySkinSet writes at once with 0 coins, AddCoin with false changes memory only, and
    // FinishCurrentLevel then writes the 25 coins together with level 1.
    data.AttachSaver([&](const UserData& d) { store.Save(d, "user_data"); });
    data.BuySkinSet(8);
    data.AddCoin(25, false);  // in memory only until the next saving operation
    EXPECT_EQ(store.Load<UserData>("user_data")->currentCoin, 0);
    data.FinishCurrentLevel();
    auto loaded = store.Load<UserData>("user_data");
    EXPECT_EQ(loaded->currentCoin, 25);
    EXPECT_EQ(loaded->boughtSkinSetIds.items(), (std::vector<int32_t>{0, 8}));
    EXPECT_EQ(loaded->currentLevelId, 1);
}

TEST_F(SaveLoadSystemTest, FolderIsCreatedOnlyByWritesAndLoadText) {
    SaveLoadSystem store(Dir(), FixedNow);
    EXPECT_FALSE(store.HasKey("k", "a"));
    EXPECT_FALSE(store.Load<UserData>("k", "b"));
    store.Delete("k", "c");
    EXPECT_TRUE(Entries().empty());

    // Both levels of the nested folder are created by a single save.
    EXPECT_TRUE(store.Save(PetModData(), "k", "d/e"));
    EXPECT_TRUE(fs::exists(root_ / "d/e/k.vp"));
    EXPECT_TRUE(store.SaveText("hi", "t", "f"));
    // Finds no text, yet leaves the folder g behind, unlike the record calls above.
    EXPECT_FALSE(store.LoadText("t", "g"));
    EXPECT_EQ(Entries(), (std::vector<std::string>{"d", "f", "g"}));
    EXPECT_EQ(store.LoadText("t", "f"), "hi");
}

TEST_F(SaveLoadSystemTest, DeleteAndClear) {
    SaveLoadSystem store(Dir(), FixedNow);
    size_t before = Logs().size();
    store.Delete("missing");
    EXPECT_EQ(Logs().size(), before);  // reports nothing

    store.Save(UserData(), "user_data");
    store.Delete("user_data");
    EXPECT_FALSE(store.HasKey("user_data"));

    // Leaves a record, a text and a nested folder, so the wipe has to handle files of either kind
    // as well as a whole subtree.
    store.Save(UserData(), "user_data");
    store.SaveText("x", "note", "");
    store.Save(PetModData(), "p", "sub/deeper");
    // The running game's lock on the folder outlives the wipe, still held.
    hw::FolderLock lock = hw::FolderLock::Acquire(root_);
    ASSERT_TRUE(lock.locked());
    bool preferencesCleared = false;
    // Clear runs the callback for what is stored outside the folder.
    store.Clear([&] { preferencesCleared = true; });
    EXPECT_EQ(Entries(), (std::vector<std::string>{hw::FolderLock::kFileName}));
    // The name in the listing could belong to a newly made file. A second Acquire that finds the
    // folder in use shows that the original lock still counts.
    EXPECT_EQ(hw::FolderLock::Acquire(root_).outcome(), hw::FolderLock::Outcome::InUse);
    EXPECT_TRUE(fs::exists(root_));
    EXPECT_TRUE(preferencesCleared);
}

TEST_F(SaveLoadSystemTest, UndecodableFileIsMovedAsideNotOverwritten) {
    SaveLoadSystem store(Dir(), FixedNow);
    const std::string garbage = "this is not a record";
    WriteFile(root_ / "user_data.vp", garbage);
    EXPECT_TRUE(store.HasKey("user_data"));
    UserData loaded = store.LoadOrFresh<UserData>("user_data");
    EXPECT_TRUE(loaded.SameValues(UserData()));
    // Once the bad file is moved the key is free again, so the fresh record can be saved without
    // destroying anything.
    EXPECT_FALSE(store.HasKey("user_data"));
    const fs::path aside = root_ / "user_data.vp.corrupt-20260304-050607";
    EXPECT_EQ(ReadFile(aside), garbage);
    EXPECT_TRUE(Logged("not a serialization stream"));
    EXPECT_TRUE(Logged("at byte 0"));

    // A second bad file in the same second gets its own name; the first one is kept.
    WriteFile(root_ / "user_data.vp", "again");
    // Plain Load moves a bad file aside as well, not just LoadOrFresh. The name for this second is
    // taken, so -2 is appended instead of replacing the first file.
    EXPECT_FALSE(store.Load<UserData>("user_data"));
    EXPECT_EQ(ReadFile(aside), garbage);
    EXPECT_EQ(ReadFile(root_ / "user_data.vp.corrupt-20260304-050607-2"), "again");

    // The other record in the file is as unusable as garbage.
    store.Save(PetModData(), "user_data");
    EXPECT_FALSE(store.Load<UserData>("user_data"));
    EXPECT_TRUE(Logged("expected a UserData record, found PetModData"));
}

// Entries that can never be a record are set aside like undecodable files; none of them holds up
// the start (a FIFO is never opened for a blocking read).
TEST_F(SaveLoadSystemTest, UnusableEntriesAreMovedAside) {
    // The make function puts the entry at the record's path, and reason is text that the log must
    // contain.
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
        const char* reason;
    };
    const Case cases[] = {
        {"a folder", [](const fs::path& p) { fs::create_directory(p); }, "not a regular file"},
        {"a FIFO", [](const fs::path& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); },
         "not a regular file"},
        {"a link to a device", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); },
         "not a regular file"},
        {"over the size cap",
         [](const fs::path& p) {
             std::ofstream(p, std::ios::binary) << "x";
             // One byte over the cap of 16 MiB: 16 << 20 is 16777216, and the file is stretched to
             // 16777217 without writing that much data.
             fs::resize_file(p, (uintmax_t{16} << 20) + 1);
         },
         "too large for a record"},
    };
    SaveLoadSystem store(Dir(), FixedNow);
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A key for each case, record0 to record3, so that no entry is in the way of the next.
        const std::string key = "record" + std::to_string(n++);
        const fs::path path = root_ / (key + ".vp");
        c.make(path);
        EXPECT_TRUE(store.LoadOrFresh<UserData>(key).SameValues(UserData()));
        std::error_code ec;
        // Looks at the entry itself and does not follow links, so the link to the device is judged
        // as a link both here and at its new name.
        EXPECT_FALSE(fs::exists(fs::symlink_status(path, ec))) << "moved out of the way";
        EXPECT_TRUE(fs::exists(fs::symlink_status(root_ / (key + ".vp.corrupt-20260304-050607"))));
        EXPECT_TRUE(Logged(c.reason));
        // Moving the entry away succeeded, so the key is not blocked and a save goes through.
        EXPECT_FALSE(store.IsKept(key));
        EXPECT_TRUE(store.Save(UserData(), key));
    }
}

namespace {

// Level 42 and 999 coins differ from the fresh zeros, which lets a test tell the stored progress
// from a fresh record.
UserData Progress() {
    UserData data;
    data.currentLevelId = 42;
    data.currentCoin = 999;
    return data;
}

// A read that failed, as opposed to a file whose content is bad: the store retries the first and
// moves the second aside. The reason is expected to turn up in the log.
RecordFileRead FailedRead() {
    RecordFileRead failed;
    failed.status = RecordFileRead::Status::Failed;
    failed.reason = "cannot open it: Too many open files";
    return failed;
}

}  // namespace

// A good save that cannot be read for a moment is not corrupt: it is tried again for about a
// second, then kept where it is, and this run plays on a fresh record that never overwrites it.
TEST_F(SaveLoadSystemTest, UnreadableFileIsKeptAndNeverOverwritten) {
    // Written by a store of its own with normal reading, before the failing one exists.
    ASSERT_TRUE(SaveLoadSystem(Dir(), FixedNow).Save(Progress(), "user_data"));
    const std::string stored = ReadFile(root_ / "user_data.vp");

    std::vector<std::chrono::milliseconds> waits;
    int attempts = 0;
    RecordReading reading;
    // Notes the requested waits instead of sleeping, so the test checks the timing without
    // spending it.
    reading.wait = [&](std::chrono::milliseconds d) { waits.push_back(d); };
    reading.read = [&](const std::string&, uintmax_t) {
        ++attempts;
        return FailedRead();
    };
    SaveLoadSystem store(Dir(), FixedNow, {}, reading);
    EXPECT_TRUE(store.LoadOrFresh<UserData>("user_data").SameValues(UserData()));
    // The first try and five more. The sum of the waits is only held between 500 and 2000 ms,
    // which leaves the single steps free to change.
    EXPECT_EQ(attempts, 6);
    std::chrono::milliseconds total{0};
    for (auto w : waits) total += w;
    EXPECT_GE(total.count(), 500);
    EXPECT_LE(total.count(), 2000);
    EXPECT_TRUE(Logged("Too many open files"));
    EXPECT_TRUE(Logged("its progress is not saved"));
    EXPECT_EQ(Entries(), (std::vector<std::string>{"user_data.vp"})) << "not moved aside";
    EXPECT_TRUE(store.IsKept("user_data"));

    UserData later;
    later.currentLevelId = 1;
    // Saved twice on purpose: both calls must fail, but the count below allows a single log line
    // about it.
    EXPECT_FALSE(store.Save(later, "user_data"));
    EXPECT_FALSE(store.Save(later, "user_data"));
    EXPECT_EQ(ReadFile(root_ / "user_data.vp"), stored);
    int refusals = 0;
    // Each matching line adds 1, because the comparison is evaluated before the addition.
    for (const std::string& line : Logs()) refusals += line.find("not saving") != std::string::npos;
    EXPECT_EQ(refusals, 1) << "the refused saves are logged once";
    // The block applies to one key, not to the whole store.
    EXPECT_TRUE(store.Save(PetModData(), "petmod_data")) << "other records save as before";

    // The next run reads the progress whole.
    EXPECT_TRUE(SaveLoadSystem(Dir(), FixedNow).LoadOrFresh<UserData>("user_data").SameValues(
        Progress()));
}

TEST_F(SaveLoadSystemTest, ReadFailureThatPassesIsRetried) {
    ASSERT_TRUE(SaveLoadSystem(Dir(), FixedNow).Save(Progress(), "user_data"));
    std::vector<std::chrono::milliseconds> waits;
    int attempts = 0;
    RecordReading reading;
    reading.wait = [&](std::chrono::milliseconds d) { waits.push_back(d); };
    reading.read = [&](const std::string& path, uintmax_t max) {
        // Attempts 1 and 2 fail, and the third reads the real file. That makes two waits, one
        // before each retry.
        return ++attempts <= 2 ? FailedRead() : ReadRecordFile(path, max);
    };
    SaveLoadSystem store(Dir(), FixedNow, {}, reading);
    EXPECT_TRUE(store.LoadOrFresh<UserData>("user_data").SameValues(Progress()));
    EXPECT_EQ(waits.size(), 2u);
    // A failure that passed leaves no block behind, so saving over the file is allowed again.
    EXPECT_FALSE(store.IsKept("user_data"));
    EXPECT_TRUE(store.Save(UserData(), "user_data"));
}

// A bad file that cannot be moved aside is not overwritten either.
TEST_F(SaveLoadSystemTest, FileThatCannotBeMovedAsideIsNeverOverwritten) {
    // A name so long that no longer one fits beside it: the move fails, as it would on a
    // read-only folder (and this works for a test run as root too).
    const std::string key(255 - 3, 'k');
    // 252 letters and .vp make 255, the usual longest file name, so a name with the corrupt suffix
    // added cannot be created.
    const fs::path path = root_ / (key + ".vp");
    WriteFile(path, "not a record");
    SaveLoadSystem store(Dir(), FixedNow);
    EXPECT_TRUE(store.LoadOrFresh<UserData>(key).SameValues(UserData()));
    EXPECT_TRUE(Logged("could not be moved aside"));
    EXPECT_TRUE(store.IsKept(key));
    // The move failed, which makes the bad file the only copy. Saving here would replace it, so
    // the store refuses just as it does for an unreadable file.
    EXPECT_FALSE(store.Save(Progress(), key));
    EXPECT_EQ(ReadFile(path), "not a record");
}

using SaveLoadSystemDeathTest = SaveLoadSystemTest;

// The player's case for real: every descriptor of the process in use when the game starts. Run in
// a child process, whose descriptor limit can be lowered without disturbing anything else.
TEST_F(SaveLoadSystemDeathTest, EveryDescriptorInUseKeepsTheSave) {
    ASSERT_TRUE(SaveLoadSystem(Dir(), FixedNow).Save(Progress(), "user_data"));
    // Taken in the parent, before descriptors run out. The child compares the file with it after
    // closing the held descriptors, since reading needs one. Every check in the child exits with
    // its own code, 10 to 15, so the reported status tells which step failed.
    const std::string stored = ReadFile(root_ / "user_data.vp");
    EXPECT_EXIT(
        {
            // A first pass over the paths below while descriptors are free: the undefined-
            // behaviour checker needs one to check a type it meets for the first time.
            RecordReading failing;
            failing.wait = [](std::chrono::milliseconds) {};
            failing.read = [](const std::string&, uintmax_t) { return FailedRead(); };
            SaveLoadSystem warm(Dir(), FixedNow, {}, failing);
            (void)warm.LoadOrFresh<UserData>("user_data");
            (void)warm.Save(UserData(), "user_data");

            rlimit limit{};
            getrlimit(RLIMIT_NOFILE, &limit);
            limit.rlim_cur = std::min<rlim_t>(limit.rlim_cur, 64);
            setrlimit(RLIMIT_NOFILE, &limit);
            std::vector<int> held;
            for (int fd; (fd = dup(STDERR_FILENO)) >= 0;) held.push_back(fd);
            if (errno != EMFILE || held.empty()) _exit(10);
            RecordReading reading;
            reading.wait = [](std::chrono::milliseconds) {};
            SaveLoadSystem store(Dir(), FixedNow, {}, reading);
            if (store.LoadOrFresh<UserData>("user_data").currentLevelId != 0) _exit(11);
            if (!store.IsKept("user_data")) _exit(12);
            if (store.Save(UserData(), "user_data")) _exit(13);
            for (int fd : held) close(fd);
            if (ReadFile(root_ / "user_data.vp") != stored) _exit(14);
            if (Entries() != std::vector<std::string>{"user_data.vp"}) _exit(15);
            _exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(SaveLoadSystemTest, FailedSaveKeepsThePreviousFile) {
    SaveLoadSystem store(Dir(), FixedNow);
    UserData first;
    first.currentCoin = 11;
    ASSERT_TRUE(store.Save(first, "user_data"));
    // A full disk, as far as this process can tell: writes past a few bytes fail.
    struct rlimit before {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    // Keeps the hard limit and lowers only the soft one, so the process can raise it again
    // afterwards. At 16 bytes not even the header that starts a record fits.
    struct rlimit small = before;
    small.rlim_cur = 16;
    // Going over the file size limit raises SIGXFSZ, which by default ends the process. With the
    // signal ignored the write returns an error instead, and the store gets to handle it.
    auto oldHandler = signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    UserData second;
    second.currentCoin = 22;
    const size_t logsBefore = Logs().size();
    const bool saved = store.Save(second, "user_data");
    // Limit and signal handler are restored before the results are checked: the limit covers every
    // file this process writes, which can include the test output.
    setrlimit(RLIMIT_FSIZE, &before);
    signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(saved);
    EXPECT_EQ(store.Load<UserData>("user_data")->currentCoin, 11);
    // One line for the failed save and none for the load above, which finds the old file whole.
    EXPECT_EQ(Logs().size(), logsBefore + 1);
    EXPECT_TRUE(Logged("cannot write " + Dir() + "/user_data.vp"));
    EXPECT_TRUE(Logged("the previous file is kept"));
    EXPECT_EQ(Entries(), (std::vector<std::string>{"user_data.vp"}));  // no temporary file left
}

// What an earlier version's fixed temporary name holds — a folder, a pipe, a link out of the
// folder — neither stops a save nor is written through.
TEST_F(SaveLoadSystemTest, LeftoversUnderTheOldTemporaryNameDoNotStopSaves) {
    SaveLoadSystem store(Dir(), FixedNow);
    const fs::path planted = root_ / "user_data.vp.tmp";
    hw::test::ScopedTempDir outside("hw-outside");
    // Does not exist at the start, so its appearance would show that a save had written through
    // the link.
    const fs::path victim = outside / "victim";
    int reader = -1;  // so that a write which did open the pipe would not hang the test
    const std::function<void()> plants[] = {
        [&] { fs::create_directories(planted / "inside"); },
        [&] {
            ASSERT_EQ(mkfifo(planted.c_str(), 0600), 0);
            // Opening for reading without blocking returns at once although the pipe has no writer
            // yet.
            reader = ::open(planted.c_str(), O_RDONLY | O_NONBLOCK);
        },
        [&] { fs::create_symlink(victim, planted); },
    };
    int coins = 0;
    for (const auto& plant : plants) {
        // Removes what the round before planted. For the link this takes away the link itself, not
        // its target.
        fs::remove_all(planted);
        plant();
        UserData data;
        // A new number each round, so the load below cannot be satisfied by the save of an earlier
        // one.
        data.currentCoin = ++coins;
        EXPECT_TRUE(store.Save(data, "user_data"));
        // Does not follow links, so a planted link or pipe renamed onto the record would be
        // caught.
        EXPECT_EQ(fs::symlink_status(root_ / "user_data.vp").type(), fs::file_type::regular);
        EXPECT_EQ(store.Load<UserData>("user_data")->currentCoin, coins);
        EXPECT_FALSE(fs::exists(victim));
    }
    if (reader >= 0) ::close(reader);
}

TEST_F(SaveLoadSystemTest, TextFilesAndByteOrderMarks) {
    SaveLoadSystem store(Dir(), FixedNow);
    EXPECT_FALSE(store.LoadText("none", ""));
    ASSERT_TRUE(store.SaveText("h\xC3\xA9llo", "t", ""));
    EXPECT_EQ(ReadFile(root_ / "t.txt"), "h\xC3\xA9llo");  // UTF-8, no byte-order mark
    struct Case {
        std::string bytes;
        std::string text;
    };
    // The same two characters in UTF-8, little-endian UTF-16 and big-endian UTF-16, told apart by
    // the mark at the front. The mark is dropped and the result is UTF-8: the unit E9 00, or 00
    // E9, becomes the bytes C3 A9. The UTF-16 strings need the length 6 spelled out, because they
    // contain zero bytes that would otherwise end them early.
    const Case cases[] = {
        {"\xEF\xBB\xBFh\xC3\xA9", "h\xC3\xA9"},
        {std::string("\xFF\xFEh\0\xE9\0", 6), "h\xC3\xA9"},
        {std::string("\xFE\xFF\0h\0\xE9", 6), "h\xC3\xA9"},
    };
    for (const Case& c : cases) {
        WriteFile(root_ / "b.txt", c.bytes);
        EXPECT_EQ(store.LoadText("b", ""), c.text);
    }
}
