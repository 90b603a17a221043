#pragma once
// Splits a simple polygon outline into convex pieces small enough for Box2D polygons.

#include <span>
#include <vector>

#include "engine/core/Math.h"

namespace hw {

/// Convex pieces (counter-clockwise, at most `maxVertices` each) whose union is the
/// polygon bounded by `outline`. Either winding is accepted; repeated points and points on
/// a straight stretch are dropped first. Ear clipping gives triangles, then neighbouring
/// pieces are merged across their shared diagonal while the result stays convex
/// (Hertel–Mehlhorn), which keeps the piece count within four times the optimum.
/// A self-intersecting outline cannot be fully clipped: the pieces found so far are
/// returned and `*complete` (when given) is set to false.
std::vector<std::vector<Vec2>> DecomposeConvex(std::span<const Vec2> outline, int maxVertices = 8,
                                               bool* complete = nullptr);

/// Signed area; positive for counter-clockwise outlines.
float SignedArea(std::span<const Vec2> outline);

}  // namespace hw
