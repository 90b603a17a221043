/*
 * Turns keyed timelines into a skeleton's pose at a given time. Apply samples each non-empty
 * channel and writes the result over the setup value; Sample finds the keys around the time, and
 * the earlier key's Curve reshapes the fraction between them. Bones are computed from setup data
 * and time, not from the previous pose, so applying one time twice gives the same transforms.
 * ResetKeyedToSetup walks the same timelines to undo them. Keys must be sorted by time, because
 * the search is binary.
 */
#include "engine/anim/Animation.h"

#include <algorithm>

#include "engine/anim/Skeleton.h"

namespace hw {

namespace {

float BezierCoord(float t, float p1, float p2) {
    // Cubic Bezier from 0 to 1 with inner control values p1, p2.
    float u = 1 - t;
    // The end points are fixed at 0 and 1, so the first term of the cubic vanishes and the last
    // has weight 1.
    return 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t;
}

/// Index of the last key with time <= t, or -1 when t is before the first key.
template <typename Key>
int KeyIndexAt(const std::vector<Key>& keys, float t) {
    // Keys that share a time are all passed over, so the last of them wins: times 0, 1, 1, 2 at t
    // = 1 give index 2.
    auto it = std::upper_bound(keys.begin(), keys.end(), t,
                               [](float v, const Key& k) { return v < k.time; });
    return static_cast<int>(it - keys.begin()) - 1;
}

/// Blend factor between keys[i] and keys[i+1] at time t.
template <typename Key>
float BlendAt(const std::vector<Key>& keys, int i, float t) {
    const Key& a = keys[i];
    const Key& b = keys[i + 1];
    float span = b.time - a.time;
    // Keys at 1 and 3 with t = 1.5 give f = 0.25. The span test avoids a division by zero.
    float f = span > 0 ? Clamp01((t - a.time) / span) : 1.0f;
    return a.curve.Evaluate(f);
}

// Needs at least one key, which callers check first. Outside the keyed span it holds the first or
// last value.
template <typename Key, typename Value, typename LerpFn>
Value Sample(const std::vector<Key>& keys, float t, Value Key::*field, LerpFn lerp) {
    int i = KeyIndexAt(keys, t);
    if (i < 0) return keys.front().*field;
    if (i + 1 >= static_cast<int>(keys.size())) return keys[i].*field;
    return lerp(keys[i].*field, keys[i + 1].*field, BlendAt(keys, i, t));
}

float LerpF(float a, float b, float f) {
    return a + (b - a) * f;
}
Vec2 LerpV(Vec2 a, Vec2 b, float f) {
    return Vec2::Lerp(a, b, f);
}
Color LerpC(Color a, Color b, float f) {
    return Color::Lerp(a, b, f);
}

}  // namespace

float Curve::Evaluate(float t) const {
    switch (type) {
        case CurveType::Stepped:
            return t >= 1.0f ? 1.0f : 0.0f;
        case CurveType::Bezier: {
            // x(s) is monotonic for control x in [0,1] (clamped at load): bisect for s.
            float lo = 0, hi = 1;
            // Twenty halvings narrow s to about a millionth. The blend is y at that s: controls
            // (0, 1) and (1, 1) at t = 0.5 find s = 0.5 and return 0.875.
            for (int i = 0; i < 20; ++i) {
                float mid = (lo + hi) * 0.5f;
                if (BezierCoord(mid, cx1, cx2) < t)
                    lo = mid;
                else
                    hi = mid;
            }
            return BezierCoord((lo + hi) * 0.5f, cy1, cy2);
        }
        case CurveType::Linear:
        default:
            return t;
    }
}

void Animation::Apply(Skeleton& skeleton, float t) const {
    auto& bones = skeleton.Bones();
    for (const BoneTimeline& tl : this->bones) {
        if (tl.bone < 0 || tl.bone >= static_cast<int>(bones.size())) continue;
        Bone& bone = bones[tl.bone];
        const BoneData& setup = *bone.data;
        if (!tl.translate.empty()) {
            Vec2 v = Sample(tl.translate, t, &Vec2Key::value, LerpV);
            // Starts from setup.x, not bone.x, so a higher track replaces a lower one's
            // translation instead of adding to it.
            bone.x = setup.x + v.x;
            bone.y = setup.y + v.y;
        }
        if (!tl.rotate.empty()) {
            bone.rotation = setup.rotation + Sample(tl.rotate, t, &FloatKey::value, LerpF);
        }
        if (!tl.scale.empty()) {
            Vec2 v = Sample(tl.scale, t, &Vec2Key::value, LerpV);
            bone.scaleX = setup.scaleX * v.x;
            bone.scaleY = setup.scaleY * v.y;
        }
    }
    auto& slots = skeleton.Slots();
    for (const SlotTimeline& tl : this->slots) {
        if (tl.slot < 0 || tl.slot >= static_cast<int>(slots.size())) continue;
        if (!tl.color.empty()) {
            slots[tl.slot].color = Sample(tl.color, t, &ColorKey::color, LerpC);
        }
        if (!tl.attachment.empty()) {
            int i = KeyIndexAt(tl.attachment, t);
            if (i >= 0) skeleton.SetAttachment(tl.slot, tl.attachment[i].name);
        }
    }
}

// The channel tests mirror those in Apply, so bone values and colours this animation does not key
// stay as they are.
void Animation::ResetKeyedToSetup(Skeleton& skeleton) const {
    auto& bones = skeleton.Bones();
    for (const BoneTimeline& tl : this->bones) {
        if (tl.bone < 0 || tl.bone >= static_cast<int>(bones.size())) continue;
        Bone& bone = bones[tl.bone];
        const BoneData& setup = *bone.data;
        if (!tl.translate.empty()) {
            bone.x = setup.x;
            bone.y = setup.y;
        }
        if (!tl.rotate.empty()) bone.rotation = setup.rotation;
        if (!tl.scale.empty()) {
            bone.scaleX = setup.scaleX;
            bone.scaleY = setup.scaleY;
        }
    }
    auto& slots = skeleton.Slots();
    for (const SlotTimeline& tl : this->slots) {
        if (tl.slot < 0 || tl.slot >= static_cast<int>(slots.size())) continue;
        if (!tl.color.empty()) slots[tl.slot].color = slots[tl.slot].data->color;
    }
}

}  // namespace hw
