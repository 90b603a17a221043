#pragma once
// Keyed bone and slot values over time. Bone values are relative to the setup pose:
// translate adds to the setup position, rotate adds degrees to the setup rotation,
// scale multiplies the setup scale. Slot colours and attachments are absolute.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace hw {

class Skeleton;

enum class CurveType : uint8_t { Linear, Stepped, Bezier };

/// Shape of the interpolation from one key to the next. Bezier uses the control points
/// (cx1, cy1), (cx2, cy2) of a cubic from (0,0) to (1,1), x being time and y the blend.
struct Curve {
    CurveType type = CurveType::Linear;
    float cx1 = 0, cy1 = 0, cx2 = 1, cy2 = 1;
    /// Blend 0..1 for the fraction `t` (0..1) of the way between two keys.
    float Evaluate(float t) const;
};

struct FloatKey {
    float time = 0;
    float value = 0;
    Curve curve;  ///< towards the next key
};

struct Vec2Key {
    float time = 0;
    Vec2 value;
    Curve curve;
};

struct ColorKey {
    float time = 0;
    Color color;
    Curve curve;
};

/// Attachment changes are always stepped; an empty name clears the slot.
struct AttachmentKey {
    float time = 0;
    std::string name;
};

struct BoneTimeline {
    int bone = 0;
    std::vector<Vec2Key> translate;
    std::vector<FloatKey> rotate;
    std::vector<Vec2Key> scale;
};

struct SlotTimeline {
    int slot = 0;
    std::vector<AttachmentKey> attachment;
    std::vector<ColorKey> color;
};

struct Animation {
    std::string name;
    float duration = 0;  ///< seconds
    std::vector<BoneTimeline> bones;
    std::vector<SlotTimeline> slots;

    /// Poses the skeleton at `timeSec` (already wrapped or clamped by the caller).
    /// Only keyed properties are written; a time before a timeline's first key holds
    /// the first key's value (attachments: leaves the slot alone).
    void Apply(Skeleton& skeleton, float timeSec) const;
    /// Puts every bone transform and slot colour this animation keys back to the setup
    /// pose, so a replaced animation leaves no stray pose behind. Attachments are left
    /// alone: game code sets them by hand and expects them to stay.
    void ResetKeyedToSetup(Skeleton& skeleton) const;
};

}  // namespace hw
