/*
 * Checks the easing functions as pure maps from normalized time to progress, along with the
 * lookups between ease values, numbers and names. Properties shared by the whole range are tested
 * in a loop, and exact shapes come from a table of sample points. The flash eases get their own
 * test because they oscillate instead of rising to the end.
 */
#include "engine/tween/Ease.h"

#include <cmath>

#include <gtest/gtest.h>

namespace {

using hw::Ease;

TEST(EaseTest, EveryEaseStartsAtZeroAndEndsAtOne) {
    // The loop casts plain integers, so it relies on the eases being numbered without gaps from 0
    // to kLastEase.
    for (int i = 0; i <= static_cast<int>(hw::kLastEase); ++i) {
        auto e = static_cast<Ease>(i);
        SCOPED_TRACE(std::string(hw::EaseName(e)));
        // Exact ends need care in some formulas: InExpo follows 2^(10(t - 1)), which would leave
        // about 0.001 at t = 0.
        EXPECT_FLOAT_EQ(hw::Evaluate(e, 0), 0);
        EXPECT_FLOAT_EQ(hw::Evaluate(e, 1), 1);
        // Time outside 0..1 is clamped, so a late frame never overshoots the end.
        EXPECT_FLOAT_EQ(hw::Evaluate(e, -0.5f), 0);
        EXPECT_FLOAT_EQ(hw::Evaluate(e, 1.5f), 1);
        EXPECT_TRUE(std::isfinite(hw::Evaluate(e, 0.37f)));
    }
}

TEST(EaseTest, ValuesAtQuarterAndHalf) {
    // Many rows can be derived from one another. Out mirrors In, so OutQuad at 0.25 is 1 - 0.75^2
    // = 0.4375, and InOut is two half-size copies, so InOutQuad at 0.25 is InQuad(0.5) / 2 =
    // 0.125. Back and Elastic may leave the 0..1 range between the ends.
    struct Case {
        Ease ease;
        float atQuarter, atHalf;
    } cases[] = {
        {Ease::Linear, 0.25f, 0.5f},
        {Ease::InSine, 0.0761205f, 0.2928932f},
        {Ease::OutSine, 0.3826834f, 0.7071068f},
        {Ease::InOutSine, 0.1464466f, 0.5f},
        {Ease::InQuad, 0.0625f, 0.25f},
        {Ease::OutQuad, 0.4375f, 0.75f},
        {Ease::Unset, 0.4375f, 0.75f},  // the default ease
        {Ease::InOutQuad, 0.125f, 0.5f},
        {Ease::InCubic, 0.015625f, 0.125f},
        {Ease::OutCubic, 0.578125f, 0.875f},
        {Ease::InOutCubic, 0.0625f, 0.5f},
        {Ease::InQuart, 0.00390625f, 0.0625f},
        {Ease::InOutQuint, 0.015625f, 0.5f},
        {Ease::InExpo, 0.0055243f, 0.03125f},
        {Ease::OutExpo, 0.8232233f, 0.96875f},
        {Ease::InOutExpo, 0.015625f, 0.5f},
        {Ease::InCirc, 0.0317542f, 0.1339746f},
        {Ease::OutCirc, 0.6614378f, 0.8660254f},
        {Ease::InBack, -0.0641366f, -0.0876975f},
        {Ease::OutBack, 0.8174097f, 1.0876975f},
        {Ease::OutBounce, 0.47265625f, 0.765625f},
        {Ease::InBounce, 0.02734375f, 0.234375f},
        {Ease::OutElastic, 0.9116117f, 1.015625f},
        {Ease::InElastic, -0.0055243f, -0.015625f},
        {Ease::InOutFlash, 0.25f + (0.5f * (1 - std::cos(3.14159265f * 1.25f)) - 0.25f) * 0.5f,
         0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(hw::EaseName(c.ease)));
        // The tolerance is absolute because the table holds rounded decimals, some of them close
        // to 0.
        EXPECT_NEAR(hw::Evaluate(c.ease, 0.25f), c.atQuarter, 2e-5f);
        EXPECT_NEAR(hw::Evaluate(c.ease, 0.5f), c.atHalf, 2e-5f);
    }
}

TEST(EaseTest, FlashFamilyBlinksWithChangingAmplitude) {
    // Five half-blinks: full swings peak at t = 0.2, 0.6 and touch 0 at t = 0.4, 0.8.
    EXPECT_NEAR(hw::Evaluate(Ease::Flash, 0.2f), 1, 1e-5f);
    EXPECT_NEAR(hw::Evaluate(Ease::Flash, 0.4f), 0, 1e-5f);
    EXPECT_NEAR(hw::Evaluate(Ease::Flash, 0.8f), 0, 1e-5f);
    // InFlash fades the swing out (close to the ramp late), OutFlash fades it in.
    EXPECT_NEAR(hw::Evaluate(Ease::InFlash, 0.2f), 0.2f + 0.8f * 0.8f, 1e-5f);
    // Both variants blend the ramp t with the full swing. At 0.2 the swing is 1, so InFlash with
    // weight 0.8 gives 0.84 and OutFlash with weight 0.2 gives 0.36.
    EXPECT_NEAR(hw::Evaluate(Ease::OutFlash, 0.2f), 0.2f + 0.8f * 0.2f, 1e-5f);
    EXPECT_NEAR(hw::Evaluate(Ease::InFlash, 0.8f), 0.8f - 0.8f * 0.2f, 1e-5f);
    EXPECT_NEAR(hw::Evaluate(Ease::OutFlash, 0.8f), 0.8f - 0.8f * 0.8f, 1e-5f);
}

TEST(EaseTest, NumbersAndNamesMapBothWays) {
    EXPECT_EQ(hw::EaseFromInt(27), Ease::OutBack);
    // 35 is the last valid number, so adding or renumbering an ease has to update these limits.
    EXPECT_EQ(hw::EaseFromInt(35), Ease::InOutFlash);
    EXPECT_EQ(hw::EaseFromInt(36), std::nullopt);
    EXPECT_EQ(hw::EaseFromInt(-1), std::nullopt);
    EXPECT_EQ(hw::EaseFromName("InOutBounce"), Ease::InOutBounce);
    // Names match by exact case.
    EXPECT_EQ(hw::EaseFromName("outback"), std::nullopt);
    EXPECT_EQ(hw::EaseName(Ease::InCirc), "InCirc");
    // A number outside the table behaves like the default instead of reading garbage.
    EXPECT_FLOAT_EQ(hw::Evaluate(static_cast<Ease>(99), 0.5f),
                    hw::Evaluate(hw::kDefaultEase, 0.5f));
}

}  // namespace
