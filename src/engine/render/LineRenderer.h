#pragma once

#include <span>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Renderable.h"

namespace hw {

/// A polyline through `positions`, width and colour interpolated from start to end
/// along its length. Positions are world points, or, with `useWorldSpace` off, points
/// of the object's local space.
class LineRenderer : public ComponentT<LineRenderer, Renderable> {
  public:
    std::vector<Vec3> positions;
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    Color startColor = Color::White();
    Color endColor = Color::White();
    bool useWorldSpace = true;
    /// Triangles per round cap; more look rounder on thick lines.
    int capVertices = 8;

    int positionCount() const { return static_cast<int>(positions.size()); }
    void SetPositionCount(int count) { positions.resize(count > 0 ? count : 0); }
    /// Out-of-range indices are ignored.
    void SetPosition(int index, Vec3 p);
    Vec3 GetPosition(int index) const;
    /// Replaces all points (reusing the list's storage).
    void SetPositions(std::span<const Vec3> points) {
        positions.assign(points.begin(), points.end());
    }
    void SetWidth(float width) { startWidth = endWidth = width; }
    void SetColor(Color c) { startColor = endColor = c; }

    void Submit(DrawList& world) override;

  private:
    std::vector<Vec3> scratch_;  // local points moved to world space
};

}  // namespace hw
