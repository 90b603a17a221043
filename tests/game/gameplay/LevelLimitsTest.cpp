// The level format's limits: each one exceeded gives exactly one error line, and a level right
// at the limits is checked as usual (the limits leave room for every shipped level).

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include <nlohmann/json.hpp>

#include "engine/data/DocumentLoader.h"
#include "engine/data/TypeRegistry.h"
#include "engine/physics/Collider2D.h"
#include "engine/runtime/EngineTypes.h"
#include "game/gameplay/LevelCheck.h"
#include "game/gameplay/LevelLimits.h"
#include "game/gameplay/RegisterGameplayTypes.h"
#include "game/toolkit/RegisterToolkitTypes.h"
#include "support/ScopedTempDir.h"

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

// One crowd and its house; crowds are packed tight so big ones still fit on the screen.
json Level() {
    return json::parse(R"({
      "id": "level", "name": "Level 1",
      "components": [{"type": "Level", "startStations": ["s1"], "targetStations": ["h1"]}],
      "children": [
        {"id": "s1", "name": "crowd", "transform": {"position": [0, -4]},
         "components": [{"type": "StartStation", "_color": "blue", "walkerCount": 3,
                         "space": 0.1, "level": "level"}]},
        {"id": "h1", "name": "home", "layer": "House", "transform": {"position": [0, 5]},
         "components": [{"type": "BoxCollider2D", "size": [1, 1]},
                        {"type": "TargetStation", "_color": "blue", "walkerRequire": 3}]}
      ]})");
}

// Child 0 must stay the crowd and child 1 the house, with its TargetStation after the box
// collider, because the indices follow the order in Level(). Both numbers change together, so the
// house still asks for what the crowd sends.
void SetWalkers(json& level, int count) {
    level["children"][0]["components"][0]["walkerCount"] = count;
    level["children"][1]["components"][1]["walkerRequire"] = count;
}

// More crowds of `count` walkers each, all blue (the one house asks for the first crowd's).
void AddCrowds(json& level, int crowds, int count) {
    for (int i = 0; i < crowds; ++i) {
        // The id comes from the child count, so repeated calls don't clash: from the base level's
        // two children, three crowds become more2 to more4 and the next call starts at more5.
        const std::string id = "more" + std::to_string(level["children"].size());
        level["components"][0]["startStations"].push_back(id);
        // Nine crowds fill a row from x -4 to 4, then integer division drops a row: i = 8 stands
        // at (4, 2) and i = 9 at (-4, 1). The extra braces around the component make a one-element
        // array, not an object.
        level["children"].push_back({{"id", id},
                                     {"transform", {{"position", {-4 + i % 9, 2 - i / 9}}}},
                                     {"components",
                                      {{{"type", "StartStation"},
                                        {"_color", "blue"},
                                        {"walkerCount", count},
                                        {"space", 0.1},
                                        {"level", "level"}}}}});
    }
}

void AddHint(json& level, int points) {
    json hint = {{"id", "hint"}, {"components", {{{"type", "Hint"}, {"color", "blue"}}}}};
    // The hint object itself counts as the first point, so the loop starts at 1: 100 points are
    // the hint and 99 children, the last at x 0.99.
    for (int i = 1; i < points; ++i)
        hint["children"].push_back({{"transform", {{"position", {0.01 * i, 0}}}}});
    level["children"].push_back(hint);
}

// Empty objects count too. The base level already has three, the root, the crowd and the house, so
// 997 more make exactly 1000 and 998 make 1001.
void AddObjects(json& level, int count) {
    for (int i = 0; i < count; ++i) level["children"].push_back(json::object());
}

// A small star (concave) off to the side, on no layer the check looks at.
void AddOutline(json& level, const char* type, int points) {
    json pts = json::array();
    for (int i = 0; i < points; ++i) {
        // The angle goes once round while the radius switches between 0.3 for even points and 0.6
        // for odd ones, so point 0 is (0.3, 0) and the inner points make the dents.
        const double a = 6.283185 * i / points, r = i % 2 ? 0.6 : 0.3;
        pts.push_back({r * std::cos(a), r * std::sin(a)});
    }
    level["children"].push_back({{"name", "outline"},
                                 {"transform", {{"position", {4, 0}}}},
                                 {"components", {{{"type", type}, {"points", pts}}}}});
}

class LevelLimits : public ::testing::Test {
  protected:
    LevelCheckResult Check(const std::string& text) {
        // The temporary stream closes at the end of this statement, so the text is written out
        // before CheckLevel reads it. Opening truncates, so a shorter level leaves nothing of the
        // one before.
        std::ofstream(dir / "level.json") << text;
        hw::TypeRegistry registry;
        hw::RegisterEngineTypes(registry);
        RegisterToolkitTypes(registry);
        RegisterGameplayTypes(registry);
        LevelCheckOptions o;
        o.registry = &registry;
        o.root = dir;
        return CheckLevel("level.json", o);
    }
    hw::test::ScopedTempDir tmp{"hw-levellimits"};
    // Initialised from tmp, so it has to be declared after it.
    const fs::path dir = tmp.path();
};

}  // namespace

// The expected lines spell the limits out as numbers, so a changed constant also needs its text
// changed here.
TEST_F(LevelLimits, EachLimitIsOneErrorAndTheLimitItselfIsAllowed) {
    struct Case {
        const char* name;
        std::function<void(json&)> atLimit, overLimit;
        std::string error;
    } cases[] = {
        {"walkers per crowd", [](json& l) { SetWalkers(l, kMaxWalkersPerCrowd); },
         [](json& l) { SetWalkers(l, kMaxWalkersPerCrowd + 1); },
         "level.json: [blue] Start 51: StartStation.walkerCount: 51 walkers; a crowd has at most 50"},
        {"walkers per level",
         [](json& l) {
             SetWalkers(l, 50);
             AddCrowds(l, 3, 50);
         },
         [](json& l) {
             // Four crowds of 50 reach 200; a fifth of one walker makes 201 while no crowd exceeds
             // 50, so the level total is the one limit broken.
             SetWalkers(l, 50);
             AddCrowds(l, 3, 50);
             AddCrowds(l, 1, 1);
         },
         "level.json: Level 1: -: 201 walkers in the level; at most 200"},
        {"points per hint line", [](json& l) { AddHint(l, kMaxHintPoints); },
         [](json& l) { AddHint(l, kMaxHintPoints + 1); },
         "level.json: hint blue: -: the hint line has 101 points; at most 100"},
        {"objects per level", [](json& l) { AddObjects(l, kMaxLevelObjects - 3); },
         [](json& l) { AddObjects(l, kMaxLevelObjects - 2); },
         "level.json: Level 1: -: the level has 1001 objects; at most 1000"},
        {"points per polygon",
         [](json& l) { AddOutline(l, "PolygonCollider2D", int(hw::kMaxColliderPoints)); },
         [](json& l) { AddOutline(l, "PolygonCollider2D", int(hw::kMaxColliderPoints) + 1); },
         "level.json: level/outline: PolygonCollider2D.points: at most 256 points (257 given)"},
        {"points per edge chain",
         [](json& l) { AddOutline(l, "EdgeCollider2D", int(hw::kMaxColliderPoints)); },
         [](json& l) { AddOutline(l, "EdgeCollider2D", int(hw::kMaxColliderPoints) + 1); },
         "level.json: level/outline: EdgeCollider2D.points: at most 256 points (257 given)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        json at = Level();
        c.atLimit(at);
        LevelCheckResult ok = Check(at.dump());
        // errors[0] is evaluated only when the expectation fails, that is when the list has an
        // entry.
        EXPECT_TRUE(ok.errors.empty()) << ok.errors[0];

        json over = Level();
        c.overLimit(over);
        LevelCheckResult refused = Check(over.dump());
        // Comparing the whole list fails on a second error as well as on a wrong text.
        EXPECT_EQ(refused.errors, std::vector<std::string>{c.error});
    }
}

TEST_F(LevelLimits, FileSizeIsLimited) {
    json level = Level();
    // The name alone fills the limit, so the JSON around it is bound to push the file over.
    level["name"] = std::string(hw::kMaxDocumentBytes, 'x');
    const std::string text = level.dump();
    LevelCheckResult r = Check(text);
    EXPECT_EQ(r.errors,
              std::vector<std::string>{"level.json: -: -: file of " + std::to_string(text.size()) +
                                       " bytes is over the 1048576-byte limit"});
}
