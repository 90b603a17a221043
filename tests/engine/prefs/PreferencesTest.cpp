#include "engine/prefs/Preferences.h"

#include <unistd.h>

#include <fstream>
#include <set>
#include <sstream>

#include <gtest/gtest.h>

#include "engine/io/AtomicFile.h"
#include "engine/prefs/DataFolder.h"
#include "support/ScopedTempDir.h"

namespace fs = std::filesystem;
using hw::Preferences;

namespace {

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
    EXPECT_FALSE(fs::exists(hw::AtomicFile::TempPathFor(File())));
    EXPECT_TRUE(p.IsDirty());
    EXPECT_EQ(p.GetInt("level"), 4);  // memory still has it
    EXPECT_EQ(Preferences(dir).GetInt("level"), 3);

    p.SetBeforeRenameHookForTesting({});
    ASSERT_TRUE(p.Flush());
    EXPECT_EQ(Preferences(dir).GetInt("level"), 4);
}

TEST_F(PreferencesTest, LeftoverTempFileFromACrashIsIgnored) {
    WriteRaw(File(), R"({"coins": 10})");
    WriteRaw(hw::AtomicFile::TempPathFor(File()), R"({"coins": 99, "half)");
    Preferences p(dir);
    EXPECT_EQ(p.GetInt("coins"), 10);
    EXPECT_TRUE(CorruptCopies().empty());
    EXPECT_FALSE(fs::exists(hw::AtomicFile::TempPathFor(File())));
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
