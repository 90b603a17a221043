#pragma once
// An authored curve: keyframes joined by cubic Hermite segments, each key with its own
// incoming and outgoing slope. Outside the first and last key the curve holds the end values.
// Used as an easing (time and value both 0..1) when an authored ease is Unset.
//
// JSON (docs/tween.md): {"keys": [[time, value, inTangent, outTangent], ...]} or
// {"keys": [{"time": t, "value": v, "inTangent": a, "outTangent": b}, ...]}; tangents may be
// left out (0). Keys are sorted by time on load.

#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace hw {

struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;   // slope arriving at this key (value per unit time)
    float outTangent = 0;  // slope leaving this key
    bool operator==(const Keyframe&) const = default;
};

class AnimationCurve {
  public:
    AnimationCurve() = default;
    /// Keys in any order; they are sorted by time (stable, so equal times keep their order).
    explicit AnimationCurve(std::vector<Keyframe> keys);

    /// 0 and 1 at times 0 and 1 with zero slopes at both ends (a smooth ease in and out).
    static AnimationCurve EaseInOut();
    /// Straight line from (0, 0) to (1, 1).
    static AnimationCurve Linear();

    /// The value at `time`. An empty curve is 0 everywhere. An infinite tangent makes the
    /// segment a step that holds the left key's value.
    float Evaluate(float time) const;

    const std::vector<Keyframe>& keys() const { return keys_; }
    bool empty() const { return keys_.empty(); }
    void AddKey(Keyframe key);

    /// Reads the JSON form. On failure returns false, leaves `out` unchanged and puts a
    /// one-line reason (naming the field) in `error`.
    static bool FromJson(const nlohmann::json& j, AnimationCurve& out, std::string& error);

    bool operator==(const AnimationCurve&) const = default;

  private:
    std::vector<Keyframe> keys_;
};

}  // namespace hw
