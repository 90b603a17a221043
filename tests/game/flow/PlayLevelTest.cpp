// The headless level runner end to end: a fixture level played from a pointer script, and the
// report read back. The fixture levels are copied into a folder of their own: the prefabs they
// place are found in the asset folder, both by the check and by the game.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "app/PlayLevel.h"
#include "support/ScopedTempDir.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

class PlayLevel : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const auto& e : fs::directory_iterator(fs::path(HW_TEST_DIR) / "game/flow/levels"))
            fs::copy_file(e.path(), dir_ / e.path().filename());
    }

    /// Plays `level` with this script; the report (null when none was written) and the status.
    json Play(const std::string& level, const std::string& script, int& status,
              int maxFrames = 3600) {
        std::ofstream(dir_ / "script.json") << script;
        hw::app::PlayLevelOptions o;
        o.level = (dir_ / level).string();
        o.input = (dir_ / "script.json").string();
        o.report = (dir_ / "report.json").string();
        o.maxFrames = maxFrames;
        fs::remove(dir_ / "report.json");
        status = hw::app::RunPlayLevel(o);
        std::ifstream in(dir_ / "report.json");
        if (!in) return nullptr;
        std::stringstream s;
        s << in.rdbuf();
        return json::parse(s.str(), nullptr, false);
    }

    hw::test::ScopedTempDir dir_{"hw-playlevel"};
};

TEST_F(PlayLevel, WinReportsStrokesArrivalsAndTheJudgedFrame) {
    int status = -1;
    // A press beside the crowd, then a line from the crowd over the coin to its house.
    json r = Play("one_crowd.json",
                  R"({"strokes": [{"points": [[3, 3], [3, 4]]},
                                  {"points": [[0, -5], [0, 0], [0, 5]], "speed": 10}]})",
                  status);
    ASSERT_EQ(status, 0);
    ASSERT_TRUE(r.is_object());
    EXPECT_EQ(r["result"], "win");
    ASSERT_EQ(r["strokes"].size(), 2u);
    EXPECT_EQ(r["strokes"][0]["outcome"], "rejected");
    EXPECT_EQ(r["strokes"][0]["reason"], "no crowd");
    EXPECT_EQ(r["strokes"][1]["outcome"], "accepted");
    // Frames count from the level's first frame; the first press waits the default 0.5 s.
    EXPECT_EQ(r["strokes"][0]["pressFrame"], 30);
    EXPECT_EQ(r["walkStartFrame"], r["strokes"][1]["releaseFrame"]);
    ASSERT_EQ(r["houses"].size(), 1u);
    const json& house = r["houses"][0];
    EXPECT_EQ(house["color"], "blue");
    EXPECT_EQ(house["required"], 3);
    EXPECT_EQ(house["arrived"], 3);
    ASSERT_EQ(house["arrivalFrames"].size(), 3u);
    EXPECT_EQ(r["judgedFrame"], house["arrivalFrames"][2]) << "judged when the last walker is in";
    EXPECT_EQ(r["frames"], r["judgedFrame"].get<int>() + 1);
    EXPECT_TRUE(r["deaths"].empty());
    EXPECT_EQ(r["coins"], 1) << "the coin on the line's way is collected once";
}

TEST_F(PlayLevel, EarlyLossIsReportedWhileTheOtherCrowdStillWalks) {
    int status = -1;
    json r = Play("short_house.json",
                  R"({"strokes": [{"points": [[-3, -5], [-3, -1]], "wait": 0.2},
                                  {"points": [[2.55, -4.9], [3, 0], [3, 6]], "speed": 12,
                                   "wait": 0.2}]})",
                  status);
    ASSERT_EQ(status, 0);
    ASSERT_TRUE(r.is_object());
    EXPECT_EQ(r["result"], "lose");
    EXPECT_EQ(r["strokes"][0]["outcome"], "accepted");
    EXPECT_EQ(r["strokes"][1]["outcome"], "accepted");
    EXPECT_EQ(r["houses"][0]["arrived"], 1);
    EXPECT_LT(r["houses"][1]["arrived"].get<int>(), 6) << "green was still on its way";
    EXPECT_EQ(r["judgedFrame"], r["houses"][0]["arrivalFrames"][0]);
}

TEST_F(PlayLevel, ALineWhoseOnlyWalkerDiesOnItsFirstStepIsJudgedAtOnce) {
    // The trap touches the walker's probe where it stands: it dies as the walk starts.
    int status = -1;
    json r = Play("first_step_trap.json",
                  R"({"strokes": [{"points": [[0, 0.3], [0, -0.5], [0, -6]], "speed": 8}]})",
                  status, 900);
    ASSERT_EQ(status, 0);
    ASSERT_TRUE(r.is_object());
    EXPECT_EQ(r["result"], "lose");
    EXPECT_EQ(r["strokes"][0]["outcome"], "accepted");
    EXPECT_EQ(r["walkStartFrame"], r["strokes"][0]["releaseFrame"]);
    EXPECT_EQ(r["judgedFrame"], r["walkStartFrame"]) << "judged on the frame it died";
    ASSERT_EQ(r["deaths"].size(), 1u);
    EXPECT_EQ(r["deaths"][0]["cause"], "trap");
    EXPECT_EQ(r["deaths"][0]["frame"], r["judgedFrame"]);
}

TEST_F(PlayLevel, ADeathIsReportedWhereTheWalkerDied) {
    // The rear walker walks through the thin trap on its way to the line; its first step on
    // the line sweeps back over the trap and kills it at the trap's lower edge (y -5.47), well
    // behind the point on the line it was stepping to (above y -4.4).
    int status = -1;
    json r = Play("swept_trap.json",
                  R"({"strokes": [{"points": [[0, -4.9], [0, 0], [0, 5]], "speed": 10}]})", status);
    ASSERT_EQ(status, 0);
    ASSERT_TRUE(r.is_object());
    EXPECT_EQ(r["result"], "lose");
    ASSERT_EQ(r["deaths"].size(), 1u);
    const json& death = r["deaths"][0];
    EXPECT_EQ(death["cause"], "trap");
    EXPECT_NEAR(death["place"][0].get<double>(), 0.0, 0.01);
    EXPECT_NEAR(death["place"][1].get<double>(), -5.47, 0.01);
    EXPECT_EQ(r["houses"][0]["arrived"], 1);
}

TEST_F(PlayLevel, UnjudgedRunStopsAtMaxFrames) {
    int status = -1;
    json r = Play("one_crowd.json", R"({"strokes": []})", status, 90);
    ASSERT_EQ(status, 0);
    ASSERT_TRUE(r.is_object());
    EXPECT_EQ(r["result"], "none");
    EXPECT_EQ(r["frames"], 90);
    EXPECT_TRUE(r["judgedFrame"].is_null());
    EXPECT_TRUE(r["walkStartFrame"].is_null());
}

TEST_F(PlayLevel, RefusesUnplayableLevelsAndBadScripts) {
    struct Case {
        const char* level;
        const char* script;
    };
    const Case cases[] = {
        {"no_house.json", R"({"strokes": []})"},
        {"absent.json", R"({"strokes": []})"},
        {"one_crowd.json", R"({"strokes": [{"points": []}]})"},
        {"one_crowd.json", "not json"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.level) + " " + c.script);
        int status = -1;
        json r = Play(c.level, c.script, status);
        EXPECT_EQ(status, 1);
        EXPECT_TRUE(r.is_null()) << "no report for a run that never started";
    }
}

}  // namespace
