#pragma once
// Turns a list of points into a filled triangle mesh: width and colour interpolated
// by arc length, mitred joins that fall back to round joins on sharp turns, round
// caps. Used for drawn lines, so it must survive anything a finger produces: no
// points, one point, repeated points, reversals.

#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/MeshVertex.h"

namespace hw {

struct PolylineStyle {
    float startWidth = 0.1f;  // full width in list units at the first point
    float endWidth = 0.1f;
    Color startColor = Color::White();
    Color endColor = Color::White();
    /// Triangles per half circle of a cap (and per 180 degrees of a round join).
    int capSegments = 8;
    /// A join whose mitre would exceed this many half-widths becomes round.
    float mitreLimit = 2.0f;
};

class PolylineBuilder {
  public:
    /// Appends the mesh of `points` to `vertices`/`indices` (indices are absolute into
    /// `vertices`). Points closer than 1e-6 to their predecessor are dropped; a single
    /// remaining point becomes a disc of the start width; no points add nothing.
    void Build(std::span<const Vec2> points, const PolylineStyle& style,
               std::vector<MeshVertex>& vertices, std::vector<uint32_t>& indices);
    /// Same for 3D points (z ignored), the form the gameplay code keeps its lines in.
    void Build(std::span<const Vec3> points, const PolylineStyle& style,
               std::vector<MeshVertex>& vertices, std::vector<uint32_t>& indices);

  private:
    void BuildFiltered(const PolylineStyle& style, std::vector<MeshVertex>& vertices,
                       std::vector<uint32_t>& indices);
    // Scratch reused between calls so a steady frame allocates nothing.
    std::vector<Vec2> points_;
    std::vector<float> arc_;
    uint32_t prevOutL_ = 0, prevOutR_ = 0;
};

}  // namespace hw
