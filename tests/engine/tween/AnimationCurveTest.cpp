/*
 * Pins down how a keyframe curve is evaluated and loaded. Evaluation blends neighbouring keys with
 * cubic Hermite segments and holds the end values outside the key range. Loading accepts two JSON
 * spellings of a key, sorts the keys by time, and on bad input returns false with an error that
 * names the field.
 */
#include "engine/tween/AnimationCurve.h"

#include <limits>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

using hw::AnimationCurve;
using hw::Keyframe;

TEST(AnimationCurveTest, HermiteSegmentsAndClampedEnds) {
    AnimationCurve smooth = AnimationCurve::EaseInOut();
    EXPECT_FLOAT_EQ(smooth.Evaluate(0.5f), 0.5f);
    EXPECT_FLOAT_EQ(smooth.Evaluate(0.25f), 0.15625f);  // 3s^2 - 2s^3
    EXPECT_FLOAT_EQ(AnimationCurve::Linear().Evaluate(0.3f), 0.3f);

    // Slopes are per unit time: a key pair 2 s apart with slope 1 is still a straight line.
    AnimationCurve wide({{0, 0, 1, 1}, {2, 2, 1, 1}});
    // A quarter into the 2 s segment, the slopes count as 1 * 2: 2 * (0.140625 - 0.046875) + 2 *
    // 0.15625 = 0.5. Without the factor of 2 the line would sag to 0.40625.
    EXPECT_FLOAT_EQ(wide.Evaluate(0.5f), 0.5f);

    // With flat tangents the halfway point of a segment is the mean of its keys, so 0.75 gives
    // 0.5.
    AnimationCurve bump({{0, 0, 0, 0}, {0.5f, 1, 0, 0}, {1, 0, 0, 0}});
    EXPECT_FLOAT_EQ(bump.Evaluate(0.5f), 1);
    EXPECT_FLOAT_EQ(bump.Evaluate(0.75f), 0.5f);
    EXPECT_FLOAT_EQ(bump.Evaluate(-3), 0);
    EXPECT_FLOAT_EQ(bump.Evaluate(7), 0);

    AnimationCurve offset({{1, 5, 0, 0}, {2, 7, 0, 0}});
    EXPECT_FLOAT_EQ(offset.Evaluate(0), 5);
    EXPECT_FLOAT_EQ(offset.Evaluate(3), 7);

    // With no keys the result is 0, and a single key holds its value at any time.
    EXPECT_FLOAT_EQ(AnimationCurve().Evaluate(0.5f), 0);
    EXPECT_FLOAT_EQ(AnimationCurve({{0.2f, 3, 0, 0}}).Evaluate(0.9f), 3);

    // An infinite slope is a step: the left value holds until the next key.
    const float inf = std::numeric_limits<float>::infinity();
    // Infinity fed into the Hermite sum would give infinities or NaN, so a step needs its own
    // path.
    AnimationCurve step({{0, 0, 0, inf}, {1, 1, inf, 0}});
    EXPECT_FLOAT_EQ(step.Evaluate(0.99f), 0);
    EXPECT_FLOAT_EQ(step.Evaluate(1), 1);
}

TEST(AnimationCurveTest, LoadsBothJsonFormsAndSortsKeys) {
    AnimationCurve fromArrays, fromObjects;
    std::string err;
    // The array order is time, value, inTangent, outTangent. Leaving out the tangents means 0 for
    // both, and the keys are out of order here on purpose.
    ASSERT_TRUE(AnimationCurve::FromJson(
        nlohmann::json::parse(R"({"keys": [[1, 1, 0, 0], [0, 0, 2, 2], [0.5, 0.8]]})"), fromArrays,
        err))
        << err;
    ASSERT_TRUE(AnimationCurve::FromJson(nlohmann::json::parse(R"({"keys": [
        {"time": 0, "value": 0, "inTangent": 2, "outTangent": 2},
        {"time": 0.5, "value": 0.8},
        {"time": 1, "value": 1, "inTangent": 0, "outTangent": 0}]})"),
                                         fromObjects, err))
        << err;
    EXPECT_EQ(fromArrays, fromObjects);
    ASSERT_EQ(fromArrays.keys().size(), 3u);
    EXPECT_EQ(fromArrays.keys()[0], (Keyframe{0, 0, 2, 2}));
    EXPECT_EQ(fromArrays.keys()[1], (Keyframe{0.5f, 0.8f, 0, 0}));
}

TEST(AnimationCurveTest, BadJsonNamesTheFieldAndLeavesTheCurveAlone) {
    struct Case {
        const char* json;
        const char* errorHas;
    } cases[] = {
        {R"([1, 2])", "keys"},
        {R"({"keys": 3})", "keys"},
        {R"({"keys": [[0]]})", "keys[0]"},
        {R"({"keys": [[0, 0], [1, "x"]]})", "keys[1][1]"},
        {R"({"keys": [[0, 0, 0, 0, 0]]})", "keys[0]"},
        {R"({"keys": [{"time": 0}]})", "keys[0].value"},
        {R"({"keys": [{"time": 0, "value": 1, "slope": 2}]})", "keys[0].slope"},
        {R"({"keys": [true]})", "keys[0]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        // Starting from a curve that has keys makes a partial write visible, as in the case whose
        // first key is valid and second is not.
        AnimationCurve curve = AnimationCurve::Linear();
        std::string err;
        EXPECT_FALSE(AnimationCurve::FromJson(nlohmann::json::parse(c.json), curve, err));
        EXPECT_NE(err.find(c.errorHas), std::string::npos) << err;
        EXPECT_EQ(curve, AnimationCurve::Linear());
    }
}

}  // namespace
