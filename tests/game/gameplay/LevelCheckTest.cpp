// The level checker on fixture levels (errors refuse a level, warnings do not), and the shipped
// configuration, catalogue and prefabs loading without a problem.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/data/DocumentCheck.h"
#include "engine/data/TypeRegistry.h"
#include "engine/runtime/EngineTypes.h"
#include "game/gameplay/LevelCheck.h"
#include "game/gameplay/RegisterGameplayTypes.h"
#include "game/gameplay/ShippedAssetsWorld.h"
#include "game/toolkit/RegisterToolkitTypes.h"
#include "support/ScopedTempDir.h"

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

// The starting point that tests copy and then edit: three blue walkers and one blue house that
// needs exactly three, so supply meets demand with nothing to spare. The edits address parts by
// index: in s1 the station is components[0], while in h1 the collider is components[0] and the
// station components[1]. Reordering these lists would send the edits to the wrong component.
json BaseLevel() {
    return json::parse(R"({
      "id": "level", "name": "Level 1",
      "components": [{"type": "Level", "startStations": ["s1"], "targetStations": ["h1"]}],
      "children": [
        {"id": "s1", "name": "crowd", "transform": {"position": [0, -4]},
         "components": [{"type": "StartStation", "_color": "blue", "walkerCount": 3, "level": "level"}]},
        {"id": "h1", "name": "home", "layer": "House", "transform": {"position": [0, 5]},
         "components": [{"type": "BoxCollider2D", "size": [1, 1]},
                        {"type": "TargetStation", "_color": "blue", "walkerRequire": 3}]}
      ]})");
}

// Returns a reference into `level`, so writing through it changes the level itself. Appending to
// the children may move them in memory, so a reference got earlier must not be used after a
// push_back.
json& Child(json& level, const char* id) {
    for (json& c : level["children"])
        if (c["id"] == id) return c;
    // An id that matches no child yields this one shared value, and edits made through it leave
    // the level as it was.
    static json none;
    return none;
}

class LevelChecker : public ::testing::Test {
  protected:
    // Writes the level to the test's own folder and checks it by a name relative to that root,
    // which is why the expected messages start with "level.json: ". The options hold only a
    // pointer to the registry, so the registry has to outlive the call.
    LevelCheckResult Check(const json& level) {
        // The stream is a temporary that closes at the semicolon, so the text is on disk before
        // the checker opens the file.
        std::ofstream(dir / "level.json") << level.dump(1);
        hw::TypeRegistry registry;
        hw::RegisterEngineTypes(registry);
        RegisterToolkitTypes(registry);
        RegisterGameplayTypes(registry);
        LevelCheckOptions o;
        o.registry = &registry;
        o.root = dir;
        return CheckLevel("level.json", o);
    }
    // Must stay above `dir`: members initialise in declaration order, and `dir` reads its path.
    hw::test::ScopedTempDir tmp{"hw-levelcheck"};
    const fs::path dir = tmp.path();
};

}  // namespace

TEST_F(LevelChecker, SoundLevelHasNoProblem) {
    // The messages index [0] of lists expected to be empty. The assertion evaluates its streamed
    // part only on failure, when there is an entry to show.
    LevelCheckResult r = Check(BaseLevel());
    EXPECT_TRUE(r.playable());
    EXPECT_TRUE(r.Lines().empty()) << r.Lines()[0];
    // The same file through the game's own entry (a file outside the assets folder).
    std::vector<std::string> problems;
    EXPECT_TRUE(CheckLevel(dir / "level.json", HW_ASSETS_DIR, problems));
    EXPECT_TRUE(problems.empty()) << problems[0];
}

// Each case edits a fresh level and names the list, errors or warnings, in which its text must
// appear. A warning has to leave the level playable: with three walkers for a house that needs
// four, `playable()` stays true.
TEST_F(LevelChecker, EachFaultIsOneLineOfItsKind) {
    struct Case {
        const char* name;
        std::function<void(json&)> edit;
        bool error;  // else a warning
        const char* says;
    } cases[] = {
        {"too few walkers", [](json& l) { Child(l, "h1")["components"][1]["walkerRequire"] = 4; },
         false, "3 blue walkers for houses that need 4"},
        {"locked without key", [](json& l) { Child(l, "h1")["components"][1]["_locked"] = true; },
         false, "locked with no blue key"},
        {"crowd off screen",
         [](json& l) {
             Child(l, "s1")["transform"]["position"] = {5.3, -4};
         },
         true, "crowd outside the screen"},
        {"house off screen",
         [](json& l) {
             // The 1 x 1 house is centred on its position, so it now spans y 9.3 to 10.3.
             Child(l, "h1")["transform"]["position"] = {0, 9.8};
         },
         true, "house outside the screen"},
        {"crowd in a wall",
         [](json& l) {
             // The wall spans y -4.75 to -4.25, while the crowd's own position is at -4. The
             // expected error therefore depends on the space the walkers take up, not on that
             // point alone.
             l["children"].push_back(json::parse(R"({"id": "w", "layer": "Wall",
                 "transform": {"position": [0, -4.5]},
                 "components": [{"type": "BoxCollider2D", "size": [3, 0.5]}]})"));
         },
         true, "crowd inside a wall"},
        {"colour without house",
         [](json& l) { Child(l, "s1")["components"][0]["_color"] = "pink"; }, true,
         "the pink crowd has no pink house"},
        {"unknown field", [](json& l) { Child(l, "s1")["components"][0]["walkers"] = 3; }, true,
         "unknown field"},
        {"dangling reference",
         [](json& l) {
             // Two plain strings in braces become a JSON array; the library builds an object only
             // when every element is itself a pair that starts with a string.
             l["components"][0]["startStations"] = {"s1", "nope"};
         },
         true, "nope"},
        {"unlisted station",
         [](json& l) {
             // A copy, not a reference: s1 stays as it was, and the append cannot disturb the
             // value being appended. The new station is complete but its id is missing from
             // startStations.
             json s = Child(l, "s1");
             s["id"] = "s2";
             s["transform"]["position"] = {3, -4};
             s["components"][0]["walkerCount"] = 1;
             l["children"].push_back(s);
         },
         true, "not listed in Level.startStations"},
        {"empty crowd", [](json& l) { Child(l, "s1")["components"][0]["walkerCount"] = 0; }, true,
         "walkerCount: must be at least 1"},
        {"no level", [](json& l) { l["components"] = json::array(); }, true,
         "the root has no Level component"},
    };
    for (const Case& c : cases) {
        json level = BaseLevel();
        c.edit(level);
        LevelCheckResult r = Check(level);
        const auto& lines = c.error ? r.errors : r.warnings;
        EXPECT_EQ(r.playable(), !c.error) << c.name;
        // Stops the test here because `lines[0]` is read below.
        ASSERT_FALSE(lines.empty()) << c.name;
        bool found = false;
        // One edit may cause several lines, so the text is accepted in any of them.
        for (const std::string& l : lines) found = found || l.find(c.says) != std::string::npos;
        EXPECT_TRUE(found) << c.name << ": " << lines[0];
        for (const std::string& l : r.Lines()) EXPECT_EQ(l.find('\n'), std::string::npos);
        // Searching backwards from position 0 can match only at the start, so this tests the
        // prefix.
        EXPECT_EQ(r.Lines()[0].rfind("level.json: ", 0), 0u) << r.Lines()[0];
    }
}

// Both faults sit in one level, so the checker has to go on after the first error and report the
// second as well.
TEST_F(LevelChecker, ProblemsNameCrowdsAndHousesByColourAndCount) {
    json level = BaseLevel();
    Child(level, "s1")["components"][0]["_color"] = "green";
    Child(level, "s1")["components"][0]["walkerCount"] = 2;
    Child(level, "s1")["transform"]["position"] = {5.3, -4};
    Child(level, "h1")["components"][1]["_color"] = "pink";
    Child(level, "h1")["transform"]["position"] = {0, 9.8};
    LevelCheckResult r = Check(level);
    auto has = [&](const std::string& text) {
        for (const std::string& l : r.errors)
            if (l.find(text) != std::string::npos) return true;
        return false;
    };
    EXPECT_TRUE(has("level.json: [green] Start 2: transform.position: crowd outside the screen"));
    EXPECT_TRUE(has("level.json: [pink] HOUSE: transform.position: house outside the screen"));
}

TEST_F(LevelChecker, CrowdTooCloseToAHouseOfItsColourCannotBePlayed) {
    // The blue crowd of three stands at (0, -4) in one column; its top walker's body reaches
    // about 0.59 above its place. A line is trimmed within 0.15 of a walker and of a house.
    struct Case {
        const char* name;
        // With the crowd's top near -4 + 0.59 = -3.41, an edge at -3.6 overlaps it, -3.3 leaves a
        // gap of 0.11, below one trim of 0.15, and -2.9 leaves 0.51, more than both trims together
        // (0.30).
        float houseBottom;  // height of the house's lower edge
        const char* colour;
        bool error;
    } cases[] = {
        {"overlapping the crowd", -3.6f, "blue", true},
        {"a hair away", -3.3f, "blue", true},
        {"room for a line", -2.9f, "blue", false},
        {"another colour, however close", -3.6f, "pink", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        json level = BaseLevel();
        json near = Child(level, "h1");
        near["id"] = "h2";
        // The position is the centre of a house one unit high, so half a unit is added: an edge at
        // -3.6 puts the house at -3.1.
        near["transform"]["position"] = {0, c.houseBottom + 0.5f};
        near["components"][1]["_color"] = c.colour;
        near["components"][1]["walkerRequire"] = 1;
        level["children"].push_back(near);
        level["components"][0]["targetStations"] = {"h1", "h2"};
        // The blue houses need 3 + 1 = 4 walkers. The pink house gets no crowd at all, yet its
        // case expects a playable level, since a shortage of walkers is only a warning.
        if (std::string(c.colour) == "blue")  // keep enough walkers for both houses
            Child(level, "s1")["components"][0]["walkerCount"] = 4;
        LevelCheckResult r = Check(level);
        EXPECT_EQ(r.playable(), !c.error) << (r.errors.empty() ? "" : r.errors[0]);
        bool found = false;
        for (const std::string& l : r.errors)
            found = found || l.find("crowd too close to the " + std::string(c.colour) + " house") !=
                                 std::string::npos;
        EXPECT_EQ(found, c.error);
    }
}

TEST_F(LevelChecker, BrokenFilesAreRefusedWithoutACrash) {
    // In turn: an empty file, JSON cut short, valid JSON that is not an object, and a prefab file
    // that does not exist. Each must come back as an unplayable result; an exception would fail
    // the test.
    for (const char* text : {"", "{", "[1,2]", R"({"prefab": "nowhere.json"})"}) {
        std::ofstream(dir / "level.json") << text;
        hw::TypeRegistry registry;
        hw::RegisterEngineTypes(registry);
        RegisterGameplayTypes(registry);
        LevelCheckOptions o;
        o.registry = &registry;
        o.root = dir;
        LevelCheckResult r = CheckLevel("level.json", o);
        EXPECT_FALSE(r.playable()) << text;
    }
}

TEST(ShippedAssets, ConfigurationAndCatalogueHaveNoProblem) {
    std::vector<std::string> problems;
    EXPECT_TRUE(CheckGameplayConfig(HW_ASSETS_DIR, problems));
    // Adds a failure for each problem, so one run shows them all.
    for (const std::string& p : problems) ADD_FAILURE() << p;
}

TEST(ShippedAssets, PrefabsLoadWithTheGameTypes) {
    gameplay_test::ShippedAssetsWorld w;
    ASSERT_TRUE(w.ready);
    // Counts the files so that a folder without any JSON fails instead of passing with nothing
    // checked.
    int checked = 0;
    for (const auto& e : fs::directory_iterator(fs::path(HW_ASSETS_DIR) / "prefabs")) {
        if (e.path().extension() != ".json") continue;
        std::vector<std::string> problems;
        std::string rel = "prefabs/" + e.path().filename().string();
        EXPECT_TRUE(hw::CheckDocument(rel, problems, w.registry, HW_ASSETS_DIR, &w.store)) << rel;
        for (const std::string& p : problems) ADD_FAILURE() << p;
        ++checked;
    }
    EXPECT_GT(checked, 0);
}

TEST_F(LevelChecker, DocumentedExampleIsASoundLevel) {
    std::ifstream in(fs::path(HW_SOURCE_DIR) / "docs" / "levels.md");
    std::stringstream text;
    text << in.rdbuf();
    std::string md = text.str();
    // Takes the first JSON block of the page. The opening fence with its newline is 8 characters,
    // so the search for the closing fence starts past it and cannot match the opening one again.
    size_t from = md.find("```json\n"), to = md.find("```", from + 8);
    ASSERT_NE(from, std::string::npos);
    std::ofstream(dir / "level.json") << md.substr(from + 8, to - from - 8);
    // The level names the shipped prefabs, found in the assets folder as the game finds them.
    LevelCheckResult r = CheckLevelFile(dir / "level.json", HW_ASSETS_DIR);
    for (const std::string& l : r.Lines()) ADD_FAILURE() << l;
    // Its hint runs from the hint object through its points, in world units.
    ASSERT_EQ(r.hints.size(), 1u);
    EXPECT_EQ(r.hints[0].color, EColor::blue);
    EXPECT_EQ(r.hints[0].points, (std::vector<hw::Vec2>{{0, 0}, {3, -2}, {3, 4}}));
}

TEST(ShippedAssets, LevelsHaveNeitherErrorsNorWarnings) {
    const fs::path levels = fs::path(HW_ASSETS_DIR) / "levels";
    // A missing folder skips the test, but once it exists it must hold at least one level, as the
    // count at the end demands.
    if (!fs::is_directory(levels)) GTEST_SKIP() << "no shipped levels yet";
    int checked = 0;
    for (const auto& e : fs::recursive_directory_iterator(levels)) {
        if (e.path().extension() != ".json") continue;
        std::vector<std::string> problems;
        // The return value is not needed, since a single entry in `problems` already fails the
        // test.
        CheckLevel(e.path(), HW_ASSETS_DIR, problems);
        for (const std::string& p : problems) ADD_FAILURE() << p;
        ++checked;
    }
    EXPECT_GT(checked, 0);
}
