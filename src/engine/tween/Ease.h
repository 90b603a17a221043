#pragma once
// Easing equations: map normalised time t in [0, 1] to progress, 0 at t = 0 and 1 at t = 1
// (Back and Elastic overshoot in between; the Flash family swings back and forth). The
// numbering is stored in authored data, so it must never change.
//
// Parameters (see docs/tween.md):
//  - Back: overshoot s = 1.70158 (about 10 % past the target), InOutBack uses s * 1.525.
//  - Elastic: amplitude 1, period 0.3 (In/Out) and 0.45 (InOut).
//  - Bounce: the usual four-parabola bounce (7.5625, 2.75).
//  - Flash: kFlashHalfBlinks = 5 half-blinks between 0 and 1 (odd, so the last lands on 1);
//    Flash keeps the full swing, InFlash starts with the full swing and fades to a plain
//    linear ramp, OutFlash the reverse, InOutFlash is strongest at both ends.
//  - Unset: the default ease, OutQuad.

#include <cstdint>
#include <optional>
#include <string_view>

namespace hw {

enum class Ease : int32_t {
    Unset = 0,
    Linear = 1,
    InSine = 2,
    OutSine = 3,
    InOutSine = 4,
    InQuad = 5,
    OutQuad = 6,
    InOutQuad = 7,
    InCubic = 8,
    OutCubic = 9,
    InOutCubic = 10,
    InQuart = 11,
    OutQuart = 12,
    InOutQuart = 13,
    InQuint = 14,
    OutQuint = 15,
    InOutQuint = 16,
    InExpo = 17,
    OutExpo = 18,
    InOutExpo = 19,
    InCirc = 20,
    OutCirc = 21,
    InOutCirc = 22,
    InElastic = 23,
    OutElastic = 24,
    InOutElastic = 25,
    InBack = 26,
    OutBack = 27,
    InOutBack = 28,
    InBounce = 29,
    OutBounce = 30,
    InOutBounce = 31,
    Flash = 32,
    InFlash = 33,
    OutFlash = 34,
    InOutFlash = 35,
};

inline constexpr Ease kDefaultEase = Ease::OutQuad;
inline constexpr Ease kLastEase = Ease::InOutFlash;
inline constexpr float kBackOvershoot = 1.70158f;
inline constexpr float kElasticPeriod = 0.3f;
inline constexpr float kElasticPeriodInOut = 0.45f;
inline constexpr int kFlashHalfBlinks = 5;

/// Progress at normalised time t (clamped to [0, 1]). Unknown values act as the default ease.
float Evaluate(Ease ease, float t);

/// The ease for an authored number; nullopt when it is out of range.
std::optional<Ease> EaseFromInt(int64_t value);
/// The ease for its name ("OutBack"); nullopt when unknown.
std::optional<Ease> EaseFromName(std::string_view name);
std::string_view EaseName(Ease ease);

}  // namespace hw
