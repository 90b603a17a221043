/*
 * Holds the JSON helpers to their nesting cap, first with a bare scan of short texts under a cap
 * of 4, then with 100000 nested arrays under the default of 192. The strict parser refuses such
 * text and gives a byte offset. The cutting parser succeeds and describes the cut in a string of
 * its own.
 */
#include "engine/io/JsonText.h"

#include <string>

#include <gtest/gtest.h>

namespace {

std::string Nested(int depth, const std::string& inner = "1") {
    return std::string(size_t(depth), '[') + inner + std::string(size_t(depth), ']');
}

TEST(JsonTextTest, NestingIsCappedWhereverTheBracketsAre) {
    struct Case {
        std::string text;
        // Offset of the first bracket past the cap: the third text opens levels at 0, 6, 12 and
        // 13, so the brace at 14 is the fifth.
        size_t exceededAt;
    } cases[] = {
        {Nested(4), std::string::npos},
        {Nested(5), 4},
        {R"({"a": {"b": [[{}]]}})", 14},
        {R"(["[[[[[[", "{{{{{{"])", std::string::npos},  // brackets in strings do not count
        {R"(["\"[[[[[["])", std::string::npos},          // nor after an escaped quote
        {"[[[[[[", 4},                                   // malformed text is measured too
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(hw::JsonDepthExceededAt(c.text, 4), c.exceededAt);
    }
}

TEST(JsonTextTest, DeepTextIsRefusedOrCutWithoutExhaustingTheStack) {
    const std::string deep = Nested(100000);
    nlohmann::json j;
    std::string error;
    EXPECT_FALSE(hw::ParseJson(deep, j, error));
    EXPECT_EQ(error, "nested deeper than 192 levels (byte 192)");

    error.clear();
    std::string depthError;
    const std::string doc = R"({"keep": 1, "deep": )" + deep + "}";
    ASSERT_TRUE(hw::ParseJsonCut(doc, j, error, depthError));
    EXPECT_EQ(j["keep"], 1);
    EXPECT_TRUE(j["deep"].is_array());  // kept down to the cap, the rest left out
    EXPECT_EQ(hw::JsonDepthExceededAt(j.dump()), std::string::npos);
    // The outer object counts as a level too, so the cut text is exactly 192 deep.
    EXPECT_NE(hw::JsonDepthExceededAt(j.dump(), 191), std::string::npos);
    EXPECT_NE(depthError.find("nested deeper than 192 levels"), std::string::npos);

    EXPECT_FALSE(hw::ParseJson("{\"a\": ", j, error));
    EXPECT_EQ(error.rfind("malformed JSON (byte", 0), 0u) << error;
}

}  // namespace
