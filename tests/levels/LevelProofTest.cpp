// Proof that every shipped level is playable as authored: each level in config/levels.json
// passes the level check without errors or warnings, its win script wins it, and its lose
// script (when there is one) loses it. The scripts live beside this file as
// <list>/<level file name without .json>.win.json and .lose.json.
//
// HW_LEVELS_ROOT (a folder laid out like the assets: config/levels.json and the levels it
// lists) and HW_LEVEL_SCRIPTS (the script folder) point the suite elsewhere, which is how it is
// run on its own small fixture set; the levels always place the prefabs of the assets folder.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "app/PlayLevel.h"
#include "engine/data/JsonFile.h"
#include "game/gameplay/LevelCheck.h"
#include "support/ScopedTempDir.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

const char* const kLists[] = {"normal", "bonus", "pet"};

fs::path LevelsRoot() {
    const char* v = std::getenv("HW_LEVELS_ROOT");
    return v && *v ? fs::path(v) : fs::path(HW_ASSETS_DIR);
}

fs::path ScriptsDir() {
    const char* v = std::getenv("HW_LEVEL_SCRIPTS");
    return v && *v ? fs::path(v) : fs::path(HW_TEST_DIR) / "levels";
}

fs::path LevelListFile() {
    return LevelsRoot() / "config" / "levels.json";
}

struct ListedLevel {
    std::string list;
    std::string entry;  // as written in the level list, relative to the levels root
    std::string testName;

    fs::path File() const { return LevelsRoot() / entry; }
    std::string Stem() const { return fs::path(entry).stem().string(); }
    fs::path Script(const char* kind) const {
        return ScriptsDir() / list / (Stem() + "." + kind + ".json");
    }
};

// Shown in a failure's heading instead of the parameter's bytes.
void PrintTo(const ListedLevel& level, std::ostream* os) {
    *os << level.list << ": " << level.entry;
}

// Reads the lists once. A malformed file gives no levels; LevelList.Reads says why.
const std::vector<ListedLevel>& ListedLevels() {
    static const std::vector<ListedLevel> levels = [] {
        std::vector<ListedLevel> out;
        json doc = hw::ReadJsonFile(LevelListFile());
        if (!doc.is_object()) return out;
        std::set<std::string> names;
        for (const char* list : kLists) {
            if (!doc.contains(list) || !doc[list].is_array()) continue;
            for (const json& e : doc[list]) {
                if (!e.is_string()) continue;
                ListedLevel l{list, e.get<std::string>(), ""};
                std::string name = std::string(list) + "_" + l.Stem();
                for (char& c : name)
                    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                std::string unique = name;
                for (int n = 2; names.count(unique); ++n) unique = name + "_" + std::to_string(n);
                names.insert(unique);
                l.testName = unique;
                out.push_back(std::move(l));
            }
        }
        return out;
    }();
    return levels;
}

// The parts of a report that explain a result: where each stroke went, who died where, and how
// full each house got.
std::string Explain(const json& report) {
    std::string text;
    for (const char* key : {"result", "frames", "judgedFrame", "strokes", "deaths", "houses"})
        if (report.contains(key)) text += std::string("\n  ") + key + ": " + report[key].dump();
    return text;
}

/// Plays `script` on the level the way `homeward play-level` does; the report, or null with
/// `why` set when the run did not start.
json Play(const ListedLevel& level, const fs::path& script, std::string& why) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    hw::test::ScopedTempDir dir("hw-levelproof");
    hw::app::PlayLevelOptions o;
    o.level = level.File().string();
    o.input = script.string();
    o.report = (dir / "report.json").string();
    o.mode = level.list == "pet" ? "pet" : "normal";
    o.assetsDir = HW_ASSETS_DIR;
    int status = hw::app::RunPlayLevel(o);
    json report = hw::ReadJsonFile(dir / "report.json");
    if (status != 0 || !report.is_object()) {
        why = "play-level refused it (status " + std::to_string(status) +
              "): the level does not pass the check or the script is malformed (its log above "
              "names the field)";
        return nullptr;
    }
    return report;
}

void ExpectResult(const ListedLevel& level, const char* kind, const std::string& expected) {
    fs::path script = level.Script(kind);
    std::string where = "level " + level.File().string() + ", script " + script.string();
    std::error_code ec;
    if (!fs::is_regular_file(script, ec)) {
        ADD_FAILURE() << where << ": the " << kind << " script is missing";
        return;
    }
    std::string why;
    json report = Play(level, script, why);
    if (report.is_null()) {
        ADD_FAILURE() << where << ": " << why;
        return;
    }
    EXPECT_EQ(report.value("result", json()), expected)
        << where << ": expected \"" << expected << "\"" << Explain(report);
}

class ListedLevelProof : public ::testing::TestWithParam<ListedLevel> {};

TEST_P(ListedLevelProof, PassesTheLevelCheckCleanly) {
    const ListedLevel& level = GetParam();
    std::error_code ec;
    ASSERT_TRUE(fs::is_regular_file(level.File(), ec))
        << "level " << level.File().string() << " (listed in " << LevelListFile().string()
        << ") does not exist";
    std::vector<std::string> problems;
    CheckLevel(level.File(), fs::path(HW_ASSETS_DIR), problems);
    std::string lines;
    for (const std::string& p : problems) lines += "\n  " + p;
    // Warnings too: a shipped level that cannot be won is a broken level.
    EXPECT_TRUE(problems.empty()) << "level " << level.File().string() << ":" << lines;
}

TEST_P(ListedLevelProof, WinScriptWins) {
    ExpectResult(GetParam(), "win", "win");
}

TEST_P(ListedLevelProof, LoseScriptLoses) {
    std::error_code ec;
    if (!fs::is_regular_file(GetParam().Script("lose"), ec))
        GTEST_SKIP() << "no lose script for this level";
    ExpectResult(GetParam(), "lose", "lose");
}

TEST_P(ListedLevelProof, HintsShowAWinningWay) {
    // Drawn as a player would trace them: one stroke per hint line, along its points.
    const ListedLevel& level = GetParam();
    LevelCheckResult check = CheckLevelFile(level.File(), fs::path(HW_ASSETS_DIR));
    ASSERT_TRUE(check.playable()) << "level " << level.File().string() << " fails its check";
    ASSERT_FALSE(check.hints.empty()) << "level " << level.File().string() << " has no hints";
    json strokes = json::array();
    for (const auto& hint : check.hints) {
        json points = json::array();
        for (hw::Vec2 p : hint.points) points.push_back({p.x, p.y});
        strokes.push_back({{"points", points}, {"speed", 10}});
    }
    hw::test::ScopedTempDir dir("hw-hintproof");
    const fs::path script = dir / "hints.json";
    std::ofstream(script) << json{{"strokes", strokes}}.dump();
    std::string why;
    json report = Play(level, script, why);
    ASSERT_FALSE(report.is_null()) << "level " << level.File().string() << ": " << why;
    EXPECT_EQ(report.value("result", json()), "win")
        << "level " << level.File().string() << ": its hint lines do not win" << Explain(report);
}

INSTANTIATE_TEST_SUITE_P(Levels, ListedLevelProof, ::testing::ValuesIn(ListedLevels()),
                         [](const ::testing::TestParamInfo<ListedLevel>& info) {
                             return info.param.testName;
                         });
// Without levels the cases above are not instantiated; LevelList.Reads reports why.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(ListedLevelProof);

TEST(LevelList, ReadsAsListsOfLevelPaths) {
    json doc = hw::ReadJsonFile(LevelListFile());
    ASSERT_TRUE(doc.is_object()) << LevelListFile().string() << ": cannot read a JSON object";
    for (auto& [key, value] : doc.items()) {
        EXPECT_TRUE(std::find(std::begin(kLists), std::end(kLists), key) != std::end(kLists))
            << LevelListFile().string() << ": unknown list '" << key << "'";
        ASSERT_TRUE(value.is_array()) << LevelListFile().string() << ": " << key << ": not a list";
        for (size_t i = 0; i < value.size(); ++i)
            EXPECT_TRUE(value[i].is_string() && !value[i].get<std::string>().empty())
                << LevelListFile().string() << ": " << key << "[" << i << "]: not a level path";
    }
    EXPECT_FALSE(ListedLevels().empty()) << LevelListFile().string() << " lists no levels";
}

// A level file nobody lists is never played, and a script for an unlisted level proves
// nothing: both are usually a rename that was done halfway.
TEST(LevelList, HasNoStrayLevelsOrScripts) {
    std::set<std::string> listed;
    std::set<std::string> scriptsWanted;
    for (const ListedLevel& l : ListedLevels()) {
        listed.insert(fs::path(l.entry).lexically_normal().generic_string());
        for (const char* kind : {"win", "lose"})
            scriptsWanted.insert(
                (fs::path(l.list) / (l.Stem() + "." + kind + ".json")).generic_string());
    }
    std::error_code ec;
    fs::path levelsDir = LevelsRoot() / "levels";
    for (auto it = fs::recursive_directory_iterator(levelsDir, ec); !ec && it != fs::end(it);
         it.increment(ec)) {
        if (!it->is_regular_file() || it->path().extension() != ".json") continue;
        std::string rel = it->path().lexically_relative(LevelsRoot()).generic_string();
        EXPECT_TRUE(listed.count(rel))
            << it->path().string() << " is not listed in " << LevelListFile().string();
    }
    fs::path scripts = ScriptsDir();
    for (auto it = fs::recursive_directory_iterator(scripts, ec); !ec && it != fs::end(it);
         it.increment(ec)) {
        // The suite's own fixture set sits among the scripts; it is not a listed level's.
        if (it.depth() == 0 && it->is_directory() && it->path().filename() == "fixtures") {
            it.disable_recursion_pending();
            continue;
        }
        if (!it->is_regular_file() || it->path().extension() != ".json") continue;
        std::string rel = it->path().lexically_relative(scripts).generic_string();
        EXPECT_TRUE(scriptsWanted.count(rel))
            << it->path().string()
            << " is not <list>/<level>.win.json or .lose.json of a level listed in "
            << LevelListFile().string();
    }
}

}  // namespace
