/*
 * Submit turns the stored points into one polyline in the world list: world points go straight
 * through, local ones are first moved by the object's transform into a reused scratch vector.
 */
#include "engine/render/LineRenderer.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace hw {

void LineRenderer::SetPosition(int index, Vec3 p) {
    if (!HW_ASSERT(index >= 0 && index < positionCount(), "line point index out of range")) return;
    positions[index] = p;
}

Vec3 LineRenderer::GetPosition(int index) const {
    if (!HW_ASSERT(index >= 0 && index < positionCount(), "line point index out of range"))
        return {};
    return positions[index];
}

void LineRenderer::Submit(DrawList& world) {
    if (positions.empty()) return;
    PolylineStyle style;
    style.startWidth = startWidth;
    style.endWidth = endWidth;
    style.startColor = startColor;
    style.endColor = endColor;
    style.capSegments = capVertices;
    if (useWorldSpace) {
        world.AddPolyline(std::span<const Vec3>(positions), style, sortKey());
        return;
    }
    // Only the points are transformed; the widths stay in world units, so scaling the object
    // stretches the line without thickening it.
    const Mat2D& m = transform().localToWorldMatrix();
    scratch_.clear();
    for (const Vec3& p : positions) scratch_.push_back(Vec3(m.Apply(p.xy()), p.z));
    world.AddPolyline(std::span<const Vec3>(scratch_), style, sortKey());
}

}  // namespace hw
