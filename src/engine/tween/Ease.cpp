/*
 * Turns a time into progress with one closed formula per ease, after clamping the time. Most InOut
 * cases run the In shape at half size up to t = 0.5 and the Out shape after it, meeting at 0.5.
 * The name table is indexed by the enum's number, so the lookups by name and by number both rest
 * on its order.
 */
#include "engine/tween/Ease.h"

#include <array>
#include <cmath>

#include "engine/core/Math.h"

namespace hw {

namespace {

constexpr std::array<std::string_view, 36> kNames = {
    "Unset",      "Linear",       "InSine",  "OutSine",  "InOutSine",  "InQuad",
    "OutQuad",    "InOutQuad",    "InCubic", "OutCubic", "InOutCubic", "InQuart",
    "OutQuart",   "InOutQuart",   "InQuint", "OutQuint", "InOutQuint", "InExpo",
    "OutExpo",    "InOutExpo",    "InCirc",  "OutCirc",  "InOutCirc",  "InElastic",
    "OutElastic", "InOutElastic", "InBack",  "OutBack",  "InOutBack",  "InBounce",
    "OutBounce",  "InOutBounce",  "Flash",   "InFlash",  "OutFlash",   "InOutFlash",
};
// Ties the table's size to the last enum number. The order of the names is not checked, so a new
// name must go at its enum position.
static_assert(kNames.size() == static_cast<size_t>(kLastEase) + 1);

// Four parabolas of equal steepness, each lower than the one before. As 7.5625 is 2.75 squared,
// they meet at exactly 1 on their boundaries. For t = 0.5 the second applies: t becomes -0.04545,
// giving 0.015625 + 0.75 = 0.765625.
float OutBounce(float t) {
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

float InElastic(float t, float period) {
    // Pinned because the formula misses 0 here: with period 0.3 it gives about -0.0005.
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    const float s = period / 4;  // amplitude 1: the phase shift that starts the sine at 0
    const float u = t - 1;
    return -std::pow(2.0f, 10 * u) * std::sin((u - s) * (2 * kPi) / period);
}

// The same curve as 1 - InElastic(1 - t), written out directly.
float OutElastic(float t, float period) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    const float s = period / 4;
    return std::pow(2.0f, -10 * t) * std::sin((t - s) * (2 * kPi) / period) + 1;
}

// Swings between 0 and 1; with an odd count it is 0 at t = 0 and 1 at t = 1.
float Blink(float t) {
    // With 5 half-blinks this peaks at t = 0.2, 0.6 and 1, and is back at 0 at 0.4 and 0.8.
    return 0.5f * (1 - std::cos(kPi * kFlashHalfBlinks * t));
}

// Mixes the blink with a linear ramp; `weight` 1 = full blink, 0 = plain ramp. Both agree at
// the ends, so every member of the family starts at 0 and ends at 1.
float FlashMix(float t, float weight) {
    return t + (Blink(t) - t) * weight;
}

}  // namespace

float Evaluate(Ease ease, float t) {
    t = Clamp01(t);
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1 - std::cos(t * kPi / 2);
        case Ease::OutSine:
            return std::sin(t * kPi / 2);
        case Ease::InOutSine:
            return -0.5f * (std::cos(kPi * t) - 1);
        case Ease::InQuad:
            return t * t;
        case Ease::Unset:
        case Ease::OutQuad:
            // Equal to 1 - (1 - t)^2, so t = 0.5 gives 0.75.
            return t * (2 - t);
        case Ease::InOutQuad:
            return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic: {
            float u = 1 - t;
            return 1 - u * u * u;
        }
        case Ease::InOutCubic: {
            // The factor makes each half reach 0.5 in the middle: 4 * 0.5^3 = 0.5. The quart and
            // quint versions need 8 and 16 for the same reason.
            if (t < 0.5f) return 4 * t * t * t;
            float u = 1 - t;
            return 1 - 4 * u * u * u;
        }
        case Ease::InQuart:
            return t * t * t * t;
        case Ease::OutQuart: {
            float u = 1 - t;
            return 1 - u * u * u * u;
        }
        case Ease::InOutQuart: {
            if (t < 0.5f) return 8 * t * t * t * t;
            float u = 1 - t;
            return 1 - 8 * u * u * u * u;
        }
        case Ease::InQuint:
            return t * t * t * t * t;
        case Ease::OutQuint: {
            float u = 1 - t;
            return 1 - u * u * u * u * u;
        }
        case Ease::InOutQuint: {
            if (t < 0.5f) return 16 * t * t * t * t * t;
            float u = 1 - t;
            return 1 - 16 * u * u * u * u * u;
        }
        // The exponential curves never reach their ends on their own (2^-10 is not 0), so the
        // ends are pinned: a tween must land exactly on its target.
        case Ease::InExpo:
            return t <= 0 ? 0 : (t >= 1 ? 1 : std::pow(2.0f, 10 * (t - 1)));
        case Ease::OutExpo:
            return t >= 1 ? 1 : (t <= 0 ? 0 : 1 - std::pow(2.0f, -10 * t));
        case Ease::InOutExpo:
            if (t <= 0) return 0;
            if (t >= 1) return 1;
            return t < 0.5f ? 0.5f * std::pow(2.0f, 20 * t - 10)
                            : 1 - 0.5f * std::pow(2.0f, -20 * t + 10);
        case Ease::InCirc:
            // The clamp at the top keeps the value under the root from going negative.
            return 1 - std::sqrt(1 - t * t);
        case Ease::OutCirc: {
            float u = t - 1;
            return std::sqrt(1 - u * u);
        }
        case Ease::InOutCirc:
            if (t < 0.5f) return 0.5f * (1 - std::sqrt(1 - 4 * t * t));
            return 0.5f * (std::sqrt(1 - (2 * t - 2) * (2 * t - 2)) + 1);
        case Ease::InElastic:
            return InElastic(t, kElasticPeriod);
        case Ease::OutElastic:
            return OutElastic(t, kElasticPeriod);
        case Ease::InOutElastic:
            // Each half is given its own 0..1 time, then scaled by 0.5; the second is also lifted
            // by 0.5.
            if (t < 0.5f) return 0.5f * InElastic(2 * t, kElasticPeriodInOut);
            return 0.5f * OutElastic(2 * t - 1, kElasticPeriodInOut) + 0.5f;
        case Ease::InBack: {
            const float s = kBackOvershoot;
            // Dips below 0 first: t = 0.5 gives 0.25 * (1.35079 - 1.70158), about -0.088.
            return t * t * ((s + 1) * t - s);
        }
        case Ease::OutBack: {
            const float s = kBackOvershoot;
            float u = t - 1;
            return u * u * ((s + 1) * u + s) + 1;
        }
        case Ease::InOutBack: {
            const float s = kBackOvershoot * 1.525f;
            float u = 2 * t;
            if (u < 1) return 0.5f * (u * u * ((s + 1) * u - s));
            u -= 2;
            return 0.5f * (u * u * ((s + 1) * u + s) + 2);
        }
        case Ease::InBounce:
            // Flips OutBounce in both time and value, so the small bounces come first.
            return 1 - OutBounce(1 - t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            return t < 0.5f ? 0.5f * (1 - OutBounce(1 - 2 * t))
                            : 0.5f * OutBounce(2 * t - 1) + 0.5f;
        case Ease::Flash:
            // The end is pinned because a float cosine of 5 pi need not be exactly -1.
            return t >= 1 ? 1 : FlashMix(t, 1);
        case Ease::InFlash:
            // At t = 0.4 the blink is 0 and the weight 0.6, so the result is 0.4 - 0.4 * 0.6 =
            // 0.16.
            return t >= 1 ? 1 : FlashMix(t, 1 - t);
        case Ease::OutFlash:
            return t >= 1 ? 1 : FlashMix(t, t);
        case Ease::InOutFlash:
            // The weight falls from 1 to 0 at the middle and rises again, so t = 0.5 gives plain
            // 0.5.
            return t >= 1 ? 1 : FlashMix(t, std::fabs(2 * t - 1));
    }
    // Reached only by numbers outside the enum; the default ease has its own case, so this
    // recurses once.
    return Evaluate(kDefaultEase, t);
}

std::optional<Ease> EaseFromInt(int64_t value) {
    // Tested at 64 bits, before narrowing: 4294967297 would otherwise be cut down to 1 and pass as
    // Linear.
    if (value < 0 || value > static_cast<int64_t>(kLastEase)) return std::nullopt;
    return static_cast<Ease>(value);
}

std::optional<Ease> EaseFromName(std::string_view name) {
    // Exact, case-sensitive match; the index found is the enum's number.
    for (size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) return static_cast<Ease>(i);
    return std::nullopt;
}

std::string_view EaseName(Ease ease) {
    // A negative value turns into a huge index here and so fails the bound check below.
    auto i = static_cast<size_t>(ease);
    return i < kNames.size() ? kNames[i] : std::string_view("Unset");
}

}  // namespace hw
