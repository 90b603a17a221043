#include "engine/prefs/Preferences.h"

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <sstream>

#include <gtest/gtest.h>
#include <spdlog/sinks/ringbuffer_sink.h>
#include <spdlog/spdlog.h>

#include "engine/io/AtomicFile.h"
#include "engine/prefs/DataFolder.h"
#include "support/ScopedTempDir.h"

namespace fs = std::filesystem;
using hw::Preferences;

namespace {

// The log lines written while it lives.
class LogCapture {
  public:
    LogCapture() : previous_(spdlog::default_logger()) {
        spdlog::set_default_logger(std::make_shared<spdlog::logger>("test", sink_));
    }
    ~LogCapture() { spdlog::set_default_logger(previous_); }
    int Count(const std::string& text) const {
        int n = 0;
        for (const std::string& line : sink_->last_formatted())
            n += line.find(text) != std::string::npos;
        return n;
    }

  private:
    std::shared_ptr<spdlog::sinks::ringbuffer_sink_mt> sink_ =
        std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(256);
    std::shared_ptr<spdlog::logger> previous_;
};

class PreferencesTest : public ::testing::Test {
  protected:
    fs::path File() const { return dir / Preferences::kFileName; }
    void WriteRaw(const fs::path& p, const std::string& text) const {
        std::ofstream(p, std::ios::binary) << text;
    }
    std::string ReadRaw(const fs::path& p) const {
        std::ifstream in(p, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::vector<fs::path> CorruptCopies() const {
        std::vector<fs::path> out;
        for (auto& e : fs::directory_iterator(dir))
            if (e.path().filename().string().starts_with("prefs.json.corrupt-"))
                out.push_back(e.path());
        return out;
    }

    hw::test::ScopedTempDir tmp{"hw-prefs"};
    const fs::path dir = tmp.path();
};

TEST_F(PreferencesTest, ValuesSurviveARestartWithoutExplicitSave) {
    {
        Preferences p(dir);
        p.SetInt("coins", 120);
        p.SetInt("neg", -7);
        p.SetString("name", "Ünïcode ✓");
        p.SetInt("gone", 1);
        p.DeleteKey("gone");
        // No Save(): a crash right after the change must not lose it.
    }
    Preferences p(dir);
    EXPECT_EQ(p.GetInt("coins", 0), 120);
    EXPECT_EQ(p.GetInt("neg", 0), -7);
    EXPECT_EQ(p.GetString("name", ""), "Ünïcode ✓");
    EXPECT_FALSE(p.HasKey("gone"));
    EXPECT_EQ(p.GetInt("gone", 42), 42);
}

TEST_F(PreferencesTest, TypesAndDefaults) {
    Preferences p(dir);
    EXPECT_FALSE(p.HasKey("k"));
    EXPECT_EQ(p.GetInt("k", 5), 5);
    EXPECT_EQ(p.GetString("k", "d"), "d");
    p.SetString("k", "12");
    // A key holds one value; reading it as the other type gives the default, as a missing key.
    EXPECT_EQ(p.GetInt("k", 5), 5);
    p.SetInt("k", 12);
    EXPECT_EQ(p.GetString("k", "d"), "d");
    EXPECT_EQ(p.GetInt("k", 5), 12);
    p.DeleteAll();
    EXPECT_FALSE(p.HasKey("k"));
    Preferences reloaded(dir);
    EXPECT_FALSE(reloaded.HasKey("k"));
}

TEST_F(PreferencesTest, ForeignValuesAreKeptAndOutOfRangeIntsReadAsDefault) {
    WriteRaw(File(), R"({"f": 1.5, "b": true, "big": 9999999999, "i": 3})");
    {
        Preferences p(dir);
        EXPECT_EQ(p.GetInt("f", -1), -1);
        EXPECT_EQ(p.GetInt("big", -1), -1);
        EXPECT_TRUE(p.HasKey("b"));
        p.SetInt("i", 4);
    }
    auto j = nlohmann::json::parse(ReadRaw(File()));
    EXPECT_EQ(j["f"], 1.5);
    EXPECT_EQ(j["b"], true);
    EXPECT_EQ(j["big"], 9999999999LL);
    EXPECT_EQ(j["i"], 4);
}

TEST_F(PreferencesTest, DeferredModeWritesOnlyOnFlush) {
    Preferences p(dir, Preferences::WriteMode::Deferred);
    p.SetInt("a", 1);
    p.SetInt("b", 2);
    EXPECT_TRUE(p.IsDirty());
    EXPECT_FALSE(fs::exists(File()));
    ASSERT_TRUE(p.Flush());
    EXPECT_FALSE(p.IsDirty());
    Preferences q(dir);
    EXPECT_EQ(q.GetInt("a"), 1);
    EXPECT_EQ(q.GetInt("b"), 2);
}

TEST_F(PreferencesTest, FailureBeforeRenameKeepsOldFileAndRetriesLater) {
    Preferences p(dir);
    p.SetInt("level", 3);
    const std::string before = ReadRaw(File());

    p.SetBeforeRenameHookForTesting([] { return false; });
    p.SetInt("level", 4);
    EXPECT_EQ(ReadRaw(File()), before);
    for (auto& e : fs::directory_iterator(dir))
        EXPECT_FALSE(hw::AtomicFile::IsTempFileName(e.path().filename().string())) << e.path();
    EXPECT_TRUE(p.IsDirty());
    EXPECT_EQ(p.GetInt("level"), 4);  // memory still has it
    EXPECT_EQ(Preferences(dir).GetInt("level"), 3);

    p.SetBeforeRenameHookForTesting({});
    ASSERT_TRUE(p.Flush());
    EXPECT_EQ(Preferences(dir).GetInt("level"), 4);
}

// Temporary files of interrupted writes are cleared, a folder (or anything else) left under the
// name earlier versions wrote through is not, and neither stops a save.
TEST_F(PreferencesTest, LeftoversOfInterruptedWritesNeitherCountNorBlockSaves) {
    WriteRaw(File(), R"({"coins": 10})");
    WriteRaw(dir / "prefs.json.tmp-a1b2c3", R"({"coins": 99, "half)");
    WriteRaw(dir / "prefs.json.tmp", R"({"coins": 98)");
    WriteRaw(dir / "other.vp.tmp-a1b2c3", "not the store's");
    {
        Preferences p(dir);
        EXPECT_EQ(p.GetInt("coins"), 10);
        EXPECT_TRUE(CorruptCopies().empty());
        EXPECT_FALSE(fs::exists(dir / "prefs.json.tmp-a1b2c3"));
        EXPECT_FALSE(fs::exists(dir / "prefs.json.tmp"));
        EXPECT_TRUE(fs::exists(dir / "other.vp.tmp-a1b2c3"));
    }
    fs::create_directories(dir / "prefs.json.tmp" / "inside");
    Preferences p(dir);
    p.SetInt("coins", 11);
    EXPECT_FALSE(p.IsDirty());
    EXPECT_EQ(Preferences(dir).GetInt("coins"), 11);
    EXPECT_TRUE(fs::exists(dir / "prefs.json.tmp" / "inside"));
}

TEST_F(PreferencesTest, FileIsWrittenCompact) {
    Preferences p(dir);
    p.SetInt("a", 1);
    p.SetString("b", "x");
    EXPECT_EQ(ReadRaw(File()), "{\"a\":1,\"b\":\"x\"}\n");
}

// Only a regular file within the size and nesting limits is read; anything else under the name
// is moved aside whole (a link as the link, a folder with its content) and the store starts
// empty and writable.
TEST_F(PreferencesTest, WhatIsNotASmallRegularFileIsMovedAside) {
    const fs::path elsewhere = dir / "elsewhere.json";
    auto nested = [](int depth) {  // the top object plus `depth` arrays
        return "{\"k\":" + std::string(depth, '[') + std::string(depth, ']') + "}";
    };
    struct Case {
        const char* name;
        std::function<void()> plant;
        fs::file_type type;
    };
    const Case cases[] = {
        {"pipe", [&] { ASSERT_EQ(mkfifo(File().c_str(), 0600), 0); }, fs::file_type::fifo},
        {"link to an endless device", [&] { fs::create_symlink("/dev/zero", File()); },
         fs::file_type::symlink},
        {"link to a good file",
         [&] {
             WriteRaw(elsewhere, R"({"coins": 5})");
             fs::create_symlink(elsewhere, File());
         },
         fs::file_type::symlink},
        {"folder", [&] { fs::create_directories(File() / "inside"); },
         fs::file_type::directory},
        // Sparse: two gigabytes of nothing, taking no room.
        {"2 GiB file",
         [&] {
             WriteRaw(File(), "{}");
             fs::resize_file(File(), uintmax_t{2} << 30);
         },
         fs::file_type::regular},
        {"just over the size limit",
         [&] {
             WriteRaw(File(), "{\"k\":\"" + std::string(Preferences::kMaxFileBytes, 'x') + "\"}");
         },
         fs::file_type::regular},
        {"nested 100000 deep", [&] { WriteRaw(File(), nested(100000)); },
         fs::file_type::regular},
        {"one level too deep", [&] { WriteRaw(File(), nested(Preferences::kMaxNesting)); },
         fs::file_type::regular},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (auto& copy : CorruptCopies()) fs::remove_all(copy);
        fs::remove_all(File());
        c.plant();
        {
            Preferences p(dir);
            EXPECT_FALSE(p.HasKey("k"));
            EXPECT_FALSE(p.HasKey("coins"));
            EXPECT_FALSE(p.InMemoryOnly());
            auto copies = CorruptCopies();
            ASSERT_EQ(copies.size(), 1u);
            EXPECT_EQ(fs::symlink_status(copies[0]).type(), c.type);
            p.SetInt("coins", 2);
            EXPECT_FALSE(p.IsDirty());
        }
        EXPECT_EQ(fs::symlink_status(File()).type(), fs::file_type::regular);
        EXPECT_EQ(Preferences(dir).GetInt("coins"), 2);
        EXPECT_FALSE(fs::exists(elsewhere) && ReadRaw(elsewhere) != R"({"coins": 5})");
    }
}

TEST_F(PreferencesTest, NestingUpToTheLimitIsKept) {
    const int depth = Preferences::kMaxNesting - 1;  // with the top object: exactly the limit
    const std::string text =
        "{\"deep\":" + std::string(depth, '[') + std::string(depth, ']') + ",\"i\":3}";
    WriteRaw(File(), text);
    Preferences p(dir);
    EXPECT_EQ(p.GetInt("i"), 3);
    EXPECT_TRUE(CorruptCopies().empty());
    p.SetInt("i", 4);
    EXPECT_EQ(nlohmann::json::parse(ReadRaw(File()))["deep"],
              nlohmann::json::parse(std::string(depth, '[') + std::string(depth, ']')));
}

// Written back, "1e5" takes "100000.0": a store read near the size limit could be saved as a
// file the next start refuses, losing it all. Such a save is not made; the file stays.
TEST_F(PreferencesTest, AStoreThatWouldGrowPastTheLimitIsNotWritten) {
    std::string text = "{\"f\":[1e5";
    while (text.size() < Preferences::kMaxFileBytes - 8) text += ",1e5";
    text += "]}";
    WriteRaw(File(), text);
    Preferences p(dir);
    ASSERT_TRUE(p.HasKey("f"));
    p.SetInt("coins", 1);
    EXPECT_TRUE(p.IsDirty());
    EXPECT_EQ(ReadRaw(File()), text);
    EXPECT_TRUE(Preferences(dir).HasKey("f"));
}

// A file that is there but cannot be read is never written over: the run goes on with the
// settings in memory, says so once, and the file is as it was afterwards.
TEST_F(PreferencesTest, AFileThatCannotBeReadIsNeverOverwritten) {
    const std::string original = R"({"music": 1, "coins": 40})";
    WriteRaw(File(), original);
    LogCapture log;
    std::optional<Preferences> p;
    {
        // No descriptor left: the open fails as an I/O error would, even for root. One line
        // logged first, so the logging path has run once before (the sanitizers' checks of it
        // need a descriptor the first time).
        spdlog::info("running out of file descriptors on purpose");
        struct rlimit before {};
        ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &before), 0);
        int lowest = dup(0);
        ASSERT_GE(lowest, 0);
        close(lowest);
        struct rlimit none = before;
        none.rlim_cur = static_cast<rlim_t>(lowest);
        ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &none), 0);
        p.emplace(dir);
        setrlimit(RLIMIT_NOFILE, &before);
    }
    EXPECT_TRUE(p->InMemoryOnly());
    EXPECT_FALSE(p->HasKey("coins"));
    for (int i = 0; i < 5; ++i) p->SetInt("coins", i);
    EXPECT_EQ(p->GetInt("coins"), 4);
    EXPECT_FALSE(p->Save());
    EXPECT_FALSE(p->Flush());
    p->DeleteAll();
    EXPECT_EQ(ReadRaw(File()), original);
    EXPECT_TRUE(CorruptCopies().empty());
    EXPECT_EQ(log.Count("cannot be read"), 1);
    p.reset();
    EXPECT_EQ(Preferences(dir).GetInt("coins"), 40);
}

// A run of failed writes is logged at its first failure, and its end once it ends.
TEST_F(PreferencesTest, FailedSavesAreLoggedOncePerRun) {
    LogCapture log;
    Preferences p(dir);
    p.SetBeforeRenameHookForTesting([] { return false; });
    for (int i = 0; i < 10; ++i) p.SetInt("level", i);
    EXPECT_EQ(log.Count("preferences not saved"), 1);
    p.SetBeforeRenameHookForTesting({});
    p.SetInt("level", 10);
    EXPECT_EQ(log.Count("saved again after 10 failed attempts"), 1);
    p.SetBeforeRenameHookForTesting([] { return false; });
    p.SetInt("level", 11);
    EXPECT_EQ(log.Count("preferences not saved"), 2);
}

TEST_F(PreferencesTest, CorruptFileIsMovedAsideAndStoreStartsEmpty) {
    const std::string cases[] = {"{\"coins\": 1", "[1, 2]", "", "\xff\xfe garbage"};
    for (const std::string& text : cases) {
        SCOPED_TRACE(testing::PrintToString(text));
        for (auto& c : CorruptCopies()) fs::remove(c);
        WriteRaw(File(), text);
        Preferences p(dir);
        EXPECT_FALSE(p.HasKey("coins"));
        EXPECT_FALSE(fs::exists(File()));
        auto copies = CorruptCopies();
        ASSERT_EQ(copies.size(), 1u);
        EXPECT_EQ(ReadRaw(copies[0]), text);
        p.SetInt("coins", 2);
        EXPECT_EQ(Preferences(dir).GetInt("coins"), 2);
        fs::remove(File());
    }
}

TEST_F(PreferencesTest, SecondCorruptionDoesNotOverwriteTheFirstCopy) {
    WriteRaw(File(), "bad one");
    { Preferences p(dir); }
    WriteRaw(File(), "bad two");
    { Preferences p(dir); }
    auto copies = CorruptCopies();
    ASSERT_EQ(copies.size(), 2u);
    std::set<std::string> contents{ReadRaw(copies[0]), ReadRaw(copies[1])};
    EXPECT_EQ(contents, (std::set<std::string>{"bad one", "bad two"}));
}

TEST(DataFolderTest, DefaultFollowsXdgRules) {
    struct Case {
        const char* xdg;
        const char* home;
        const char* expected;
    } cases[] = {
        {"/x/data", "/home/u", "/x/data/homeward"},
        {nullptr, "/home/u", "/home/u/.local/share/homeward"},
        {"", "/home/u", "/home/u/.local/share/homeward"},
        {"relative/dir", "/home/u", "/home/u/.local/share/homeward"},  // must be absolute
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xdg ? c.xdg : "(null)");
        EXPECT_EQ(hw::DataFolder::DefaultFor(c.xdg, c.home), fs::path(c.expected));
    }
}

TEST(DataFolderTest, PrepareCreatesTheOverrideFolder) {
    hw::test::ScopedTempDir base("hw-datadir");
    auto made = hw::DataFolder::Prepare(base / "a" / "b");
    ASSERT_TRUE(made.has_value());
    EXPECT_TRUE(fs::is_directory(*made));
    std::ofstream(base / "file") << "x";
    EXPECT_FALSE(hw::DataFolder::Prepare(base / "file").has_value());
}

}  // namespace
