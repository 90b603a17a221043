/*
 * Checks how SkeletonData turns JSON text or a file into bones, slots, skins and animations, and
 * how it refuses bad input. Parse takes the text and a name for messages; Load takes a path. Both
 * return null on failure and can describe the reason through an optional error string. One test
 * evaluates a parsed curve directly, and the last one feeds in systematically damaged copies of
 * the shared character document.
 */
#include "engine/anim/SkeletonData.h"

#include <gtest/gtest.h>
#include <spdlog/spdlog.h>

#include <cctype>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "engine/anim/Skeleton.h"
#include "engine/anim/SkeletonFixture.h"
#include "support/ScopedTempDir.h"

namespace hw {
namespace {

TEST(SkeletonDataTest, ParsesTheCharacter) {
    auto data = test::LoadCharacter();
    ASSERT_TRUE(data);
    ASSERT_EQ(data->bones.size(), 3u);
    // Parents are stored as indices into bones: the arm is bone 2 and its parent, the body, is
    // bone 1.
    EXPECT_EQ(data->bones[2].parent, 1);
    EXPECT_FLOAT_EQ(data->bones[2].length, 0.4f);
    ASSERT_EQ(data->slots.size(), 3u);
    EXPECT_EQ(data->slots[1].color, Color::FromHex(0xff000080));
    ASSERT_TRUE(data->DefaultSkin());
    // Attachments are looked up by slot index and name; slot 1 is the arm.
    const RegionAttachment* arm = data->DefaultSkin()->Find(1, "arm");
    ASSERT_TRUE(arm);
    EXPECT_EQ(arm->region, "base/arm");
    EXPECT_FLOAT_EQ(arm->local.tx, 0.2f);
    ASSERT_TRUE(data->FindAnimation("hit"));
    EXPECT_FLOAT_EQ(data->FindAnimation("hit")->duration, 0.25f);
    EXPECT_EQ(data->FindAnimation("walk"), nullptr);
}

TEST(SkeletonDataTest, BezierCurveEasesBetweenKeys) {
    // An ease-in curve: slow start, so a quarter of the way in time is well under a quarter
    // of the value; the ends stay exact.
    auto data = SkeletonData::Parse(R"({
      "bones": [{"name": "root"}],
      "animations": {"ease": {"bones": {"root": {"translate": [
        {"time": 0, "x": 0, "curve": [0.5, 0, 1, 1]}, {"time": 1, "x": 1}]}}}}
    })",
                                    "ease.json");
    ASSERT_TRUE(data);
    // The curve belongs to the key that opens the segment, so key 0 shapes the way to key 1.
    const Curve& c = data->animations[0].bones[0].translate[0].curve;
    EXPECT_EQ(c.type, CurveType::Bezier);
    EXPECT_NEAR(c.Evaluate(0), 0, 1e-4);
    EXPECT_NEAR(c.Evaluate(1), 1, 1e-4);
    // With control points (0.5, 0) and (1, 1) the value at a quarter of the time is about 0.075,
    // where a straight line would give 0.25.
    EXPECT_LT(c.Evaluate(0.25f), 0.1f);
    float prev = 0;
    for (int i = 1; i <= 20; ++i) {
        float v = c.Evaluate(i / 20.0f);
        EXPECT_GE(v, prev) << "monotonic at " << i / 20.0f;
        prev = v;
    }
}

TEST(SkeletonDataTest, LoadErrorsNameTheFileAndTheElement) {
    struct Case {
        const char* what;
        const char* json;
        const char* message;
    };
    // A parent has to be listed before its child, which lets bones be resolved in a single pass.
    // Key numbers in messages count from 0, so "rotate key #1" is the second key, the one at 0.5 s
    // after 1 s.
    const Case cases[] = {
        {"unknown bone in an animation",
         R"({"bones": [{"name": "root"}],
             "animations": {"run": {"bones": {"arm_l": {"rotate": [{"time": 0, "angle": 1}]}}}}})",
         "bad.json: animation 'run': timeline for unknown bone 'arm_l'"},
        {"unknown slot in an animation",
         R"({"bones": [{"name": "root"}], "slots": [{"name": "eye", "bone": "root"}],
             "animations": {"blink": {"slots": {"lid": {"attachment": [{"time": 0}]}}}}})",
         "bad.json: animation 'blink': timeline for unknown slot 'lid'"},
        {"slot on an unknown bone",
         R"({"bones": [{"name": "root"}], "slots": [{"name": "eye", "bone": "head"}]})",
         "bad.json: slot 'eye': unknown bone 'head'"},
        {"parent listed after the child",
         R"({"bones": [{"name": "arm", "parent": "body"}, {"name": "body"}]})",
         "bad.json: bone 'arm': unknown parent 'body'"},
        {"duplicate bone", R"({"bones": [{"name": "root"}, {"name": "root"}]})",
         "bad.json: bone 'root': defined twice"},
        {"skin for an unknown slot",
         R"({"bones": [{"name": "root"}], "skins": {"default": {"hat": {"hat": {}}}}})",
         "bad.json: skin 'default': unknown slot 'hat'"},
        {"no bones", R"({"slots": []})", "bad.json: skeleton: no bones"},
        {"wrong type", R"({"bones": [{"name": "root", "x": "left"}]})",
         "bad.json: bone 'root': 'x' must be a number"},
        {"keys out of order",
         R"({"bones": [{"name": "root"}], "animations": {"a": {"bones": {"root": {"rotate": [
             {"time": 1, "angle": 0}, {"time": 0.5, "angle": 1}]}}}}})",
         "bad.json: animation 'a': bone 'root': rotate key #1: keys must be in time order"},
        {"unknown curve",
         R"({"bones": [{"name": "root"}], "animations": {"a": {"bones": {"root": {"rotate": [
             {"time": 0, "angle": 0, "curve": "bouncy"}]}}}}})",
         "unknown curve 'bouncy'"},
        {"not JSON", "{bones: ", "bad.json: not valid JSON"},
        {"not an object", "[1, 2]", "bad.json: the document must be an object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        EXPECT_EQ(SkeletonData::Parse(c.json, "bad.json", &error), nullptr);
        // A part of the text is enough to match, as the "unknown curve" case leaves out the file
        // and animation names.
        EXPECT_NE(error.find(c.message), std::string::npos) << "got: " << error;
    }
}

TEST(SkeletonDataTest, LoadsFromAFileAndReportsAMissingOne) {
    hw::test::ScopedTempDir dir("hw-anim-skeleton");
    auto path = (dir / "character.json").string();
    // The temporary stream closes at the end of this statement, so the text is on disk before Load
    // reads it.
    std::ofstream(path) << test::kCharacterJson;

    std::string error;
    auto data = SkeletonData::Load(path, &error);
    ASSERT_TRUE(data) << error;
    // The path passed to Load is kept unchanged as the file name.
    EXPECT_EQ(data->fileName, path);

    EXPECT_EQ(SkeletonData::Load((dir / "missing.json").string(), &error), nullptr);
    EXPECT_NE(error.find("missing.json"), std::string::npos) << error;
}

}  // namespace
}  // namespace hw

namespace hw {
namespace {

// Damaged files must fail cleanly: every prefix of a valid document, and the document with
// each number swapped for a string, loads or is refused without crashing.
TEST(SkeletonDataTest, DamagedDocumentsNeverCrash) {
    // The level is global to the process, so it is saved here and put back at the end. The checks
    // below are EXPECTs, which do not return early and so cannot skip that.
    spdlog::level::level_enum old = spdlog::get_level();
    spdlog::set_level(spdlog::level::off);
    std::string text = test::kCharacterJson;
    for (size_t n = 0; n < text.size(); ++n) {
        // One prefix for each length, starting with the empty text; the full document is left out.
        auto data = SkeletonData::Parse(std::string_view(text).substr(0, n), "cut.json");
        // Any data that does load is also posed, so that a bad index would show up here.
        if (data) Skeleton(data).UpdateWorldTransform();
    }
    for (size_t i = 0; i < text.size(); ++i) {
        // Skips digits that open a string or follow a letter or digit, such as those in
        // "ff000080". The first character is a brace, so the test ends before text[i - 1] is read
        // at i = 0.
        if (text[i] < '0' || text[i] > '9' || text[i - 1] == '"' || std::isalnum(text[i - 1]))
            continue;
        // One digit is replaced, not the whole number: 1 becomes the string "x", a wrong type,
        // while 0.5 becomes "x".5, which is no longer JSON. Both must be refused.
        std::string broken = text.substr(0, i) + "\"x\"" + text.substr(i + 1);
        // The first digit in the document lies well over 20 characters in, so i - 20 does not wrap
        // below zero.
        EXPECT_EQ(SkeletonData::Parse(broken, "typed.json"), nullptr) << broken.substr(i - 20, 40);
    }
    spdlog::set_level(old);
}

}  // namespace
}  // namespace hw
