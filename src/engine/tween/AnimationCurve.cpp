/*
 * Keeps keyframes sorted by time and blends between the two that surround the asked time. The
 * constructor and AddKey both maintain that order, and the binary search in Evaluate depends on
 * it. FromJson collects keys in a local list and hands it to the constructor only once each key
 * has been read, which is how a failure leaves the caller's curve alone.
 */
#include "engine/tween/AnimationCurve.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

namespace hw {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
    std::stable_sort(keys_.begin(), keys_.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

AnimationCurve AnimationCurve::EaseInOut() {
    return AnimationCurve({{0, 0, 0, 0}, {1, 1, 0, 0}});
}

AnimationCurve AnimationCurve::Linear() {
    return AnimationCurve({{0, 0, 1, 1}, {1, 1, 1, 1}});
}

void AnimationCurve::AddKey(Keyframe key) {
    // Inserts after keys of equal time, matching the stable sort in the constructor.
    auto it = std::upper_bound(keys_.begin(), keys_.end(), key.time,
                               [](float t, const Keyframe& k) { return t < k.time; });
    keys_.insert(it, key);
}

float AnimationCurve::Evaluate(float time) const {
    if (keys_.empty()) return 0;
    // NaN must be caught here: its comparisons are false, so the search below would return end()
    // and `*hi` would read past the list.
    if (std::isnan(time) || time <= keys_.front().time) return keys_.front().value;
    if (time >= keys_.back().time) return keys_.back().value;
    // First key strictly after `time`; the segment is [hi - 1, hi].
    auto hi = std::upper_bound(keys_.begin(), keys_.end(), time,
                               [](float t, const Keyframe& k) { return t < k.time; });
    // The two end checks above guarantee that `hi` is neither the first key nor end(). Between the
    // ends, where keys share a time, the last of them starts the next segment.
    const Keyframe& a = *(hi - 1);
    const Keyframe& b = *hi;
    const float dt = b.time - a.time;
    if (dt <= 0) return b.value;
    // Has to come before the sums, since an infinite slope times a zero weight is NaN.
    if (!std::isfinite(a.outTangent) || !std::isfinite(b.inTangent)) return a.value;
    // With EaseInOut at time 0.25, s is 0.25, h01 is 0.15625 and both slopes are 0, so the result
    // is 0.15625.
    const float s = (time - a.time) / dt;
    const float s2 = s * s, s3 = s2 * s;
    const float h00 = 2 * s3 - 3 * s2 + 1;
    const float h10 = s3 - 2 * s2 + s;
    const float h01 = -2 * s3 + 3 * s2;
    const float h11 = s3 - s2;
    // Tangents are slopes per unit time; Hermite basis wants them per unit of s.
    return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

namespace {

bool ReadNumber(const nlohmann::json& j, float& out) {
    if (!j.is_number()) return false;
    double v = j.get<double>();
    if (!std::isfinite(v)) return false;
    out = static_cast<float>(v);
    return true;
}

}  // namespace

bool AnimationCurve::FromJson(const nlohmann::json& j, AnimationCurve& out, std::string& error) {
    if (!j.is_object()) {
        error = "curve: expected an object with \"keys\"";
        return false;
    }
    auto keysIt = j.find("keys");
    if (keysIt == j.end() || !keysIt->is_array()) {
        error = "keys: expected an array of keyframes";
        return false;
    }
    std::vector<Keyframe> keys;
    keys.reserve(keysIt->size());
    for (size_t i = 0; i < keysIt->size(); ++i) {
        const nlohmann::json& k = (*keysIt)[i];
        const std::string where = "keys[" + std::to_string(i) + "]";
        Keyframe key;
        if (k.is_array()) {
            if (k.size() < 2 || k.size() > 4) {
                error = where + ": expected [time, value] or [time, value, inTangent, outTangent]";
                return false;
            }
            // The pointers follow the JSON order, so index f selects the field; entries left out
            // keep the 0 from Keyframe.
            float* fields[] = {&key.time, &key.value, &key.inTangent, &key.outTangent};
            for (size_t f = 0; f < k.size(); ++f) {
                if (!ReadNumber(k[f], *fields[f])) {
                    error = where + "[" + std::to_string(f) + "]: expected a finite number";
                    return false;
                }
            }
        } else if (k.is_object()) {
            struct Field {
                const char* name;
                float* dest;
                bool required;
            } fields[] = {{"time", &key.time, true},
                          {"value", &key.value, true},
                          {"inTangent", &key.inTangent, false},
                          {"outTangent", &key.outTangent, false}};
            for (const Field& f : fields) {
                auto it = k.find(f.name);
                if (it == k.end()) {
                    if (!f.required) continue;
                    error = where + "." + f.name + ": missing";
                    return false;
                }
                if (!ReadNumber(*it, *f.dest)) {
                    error = where + "." + f.name + ": expected a finite number";
                    return false;
                }
            }
            // Unknown names are refused so that a misspelt tangent is reported instead of silently
            // reading as 0.
            for (auto it = k.begin(); it != k.end(); ++it) {
                bool known = false;
                for (const Field& f : fields) known = known || it.key() == f.name;
                if (!known) {
                    error = where + "." + it.key() + ": unknown field";
                    return false;
                }
            }
        } else {
            error = where + ": expected an array or an object";
            return false;
        }
        keys.push_back(key);
    }
    // An empty array gets here too and gives an empty curve.
    out = AnimationCurve(std::move(keys));
    return true;
}

}  // namespace hw
