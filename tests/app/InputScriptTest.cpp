// Scripted strokes: parse errors name the field, and playback presses after the wait, moves at
// the stroke's speed one sample per frame, and releases on the frame after the last point.

#include <gtest/gtest.h>

#include "app/InputScript.h"

namespace hw::app {
namespace {

constexpr float kDt = 1.0f / 60;

TEST(InputScriptTest, RejectsBadScriptsNamingTheField) {
    struct Case {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"{", "in.json: not valid JSON"},
        {"{}", "in.json: strokes: expected an array of strokes"},
        {R"({"strokes": [{"points": []}]})", "in.json: strokes[0].points: expected at least one"},
        {R"({"strokes": [{"points": [[1, 2, 3]]}]})", "in.json: strokes[0].points[0]: expected"},
        {R"({"strokes": [{"points": [[0, 0]], "speed": 0}]})", "in.json: strokes[0].speed"},
        {R"({"strokes": [{"points": [[0, 0]], "wait": -1}]})", "in.json: strokes[0].wait"},
        {R"({"strokes": [{"points": [[0, 0]], "speed": "fast"}]})",
         "in.json: strokes[0].speed: expected a number"},
        // Past float range the conversion itself would be undefined.
        {R"({"strokes": [{"points": [[1e300, 0]]}]})", "in.json: strokes[0].points[0]: expected"},
        {R"({"strokes": [{"points": [[0, 0]], "wait": 1e39}]})",
         "in.json: strokes[0].wait: expected a number"},
    };
    const std::string deep =
        R"({"strokes": )" + std::string(100000, '[') + std::string(100000, ']') + "}";
    {
        std::string error;
        EXPECT_FALSE(InputScript::Parse(deep, "in.json", error));
        EXPECT_EQ(error.rfind("in.json: not valid JSON: nested deeper than", 0), 0u) << error;
    }
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(InputScript::Parse(c.text, "in.json", error)) << c.text;
        EXPECT_EQ(error.rfind(c.expected, 0), 0u) << "got: " << error;
    }
}

TEST(InputScriptTest, PlaysStrokesWithWaitSpeedAndReleaseFrame) {
    std::string error;
    auto script = InputScript::Parse(
        R"({"strokes": [{"points": [[0, 0], [1, 0]], "speed": 6, "wait": 0.5},
                        {"points": [[5, 5]], "wait": 0}]})",
        "in.json", error);
    ASSERT_TRUE(script) << error;
    ScriptPlayer player(*script);

    int frame = 0;
    PointerSample s;
    // Frame 0 is the level's first frame; 0.5 s later (frame 30) the finger goes down.
    for (; frame < 30; ++frame) EXPECT_FALSE(player.Next(kDt).held) << frame;
    s = player.Next(kDt);
    ++frame;
    EXPECT_TRUE(s.down && s.held);
    EXPECT_EQ(s.world, Vec2(0, 0));
    // 6 units/s at 60 fps: 0.1 per frame, so the 1-unit stroke takes 10 samples.
    for (int k = 1; k <= 10; ++k, ++frame) {
        s = player.Next(kDt);
        EXPECT_TRUE(s.held && !s.down && !s.up);
        EXPECT_NEAR(s.world.x, std::min(1.0f, 0.1f * k), 1e-4) << k;
    }
    s = player.Next(kDt);  // the frame after reaching the end
    EXPECT_TRUE(s.up && !s.held);
    EXPECT_EQ(s.world, Vec2(1, 0));
    // The second stroke (no wait, one point) presses on the next frame and lifts after it.
    s = player.Next(kDt);
    EXPECT_TRUE(s.down);
    EXPECT_EQ(s.world, Vec2(5, 5));
    s = player.Next(kDt);
    EXPECT_TRUE(s.up);
    EXPECT_TRUE(player.finished());
    EXPECT_FALSE(player.Next(kDt).held);
}

TEST(InputScriptTest, ReleasesOnTheFrameAfterAWholeNumberOfStepsWhateverTheRounding) {
    // Lengths that are an exact number of frame steps at their speed; summed in float, the
    // steps fall a hair short of the end and the release came a frame late.
    struct Case {
        float speed;
        std::vector<Vec2> points;
        int steps;
    } cases[] = {
        {8, {{0, 0}, {0, -6}}, 45},
        {10, {{0, 0}, {1.5f, 0}}, 9},
        {5, {{0, 0}, {0.6f, 0.8f}}, 12},
        {3, {{0, 0}, {1, 0}, {1, 0.5f}}, 30},
        {6, {{0, 0}, {1, 0}}, 10},
    };
    for (const Case& c : cases) {
        InputScript script;
        script.strokes.push_back({c.points, c.speed, 0});
        ScriptPlayer player(script);
        ASSERT_TRUE(player.Next(kDt).down);
        int moving = 0;
        PointerSample s = player.Next(kDt);
        while (!s.up && moving < 1000) {
            ++moving;
            s = player.Next(kDt);
        }
        EXPECT_EQ(moving, c.steps) << "speed " << c.speed << ", " << c.steps << " steps";
        EXPECT_EQ(s.world, c.points.back());
    }
}

}  // namespace
}  // namespace hw::app
