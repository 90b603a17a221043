#pragma once
// What a renderer needs to draw a posed skeleton: one textured quad per visible slot.

#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace hw {

class Skeleton;

/// The quad spans x in [-pivot.x*width, (1-pivot.x)*width] and y in
/// [-pivot.y*height, (1-pivot.y)*height] of attachment space, mapped by `world`.
/// `region` views a string owned by the SkeletonData: valid while that data lives.
struct SkeletonDrawItem {
    std::string_view region;
    Mat2D world;
    float width = 0, height = 0;
    Vec2 pivot{0.5f, 0.5f};
    Color color;  ///< skeleton colour * slot colour, straight alpha
};

/// Replaces `out` with the visible slots in draw order (no attachment or zero alpha:
/// skipped). Call after UpdateWorldTransform. Allocates nothing once `out` has capacity.
void CollectDrawItems(const Skeleton& skeleton, std::vector<SkeletonDrawItem>& out);

}  // namespace hw
