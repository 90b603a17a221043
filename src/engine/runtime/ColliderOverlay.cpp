/*
 * Draws collider outlines through the main camera, one two-point polyline per edge, and draws
 * nothing when there is no main camera.
 */
#include "engine/runtime/ColliderOverlay.h"

#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"

namespace hw {

void ColliderOverlay::SubmitOverlay(DrawList& pixels) {
    Camera* cam = Camera::main();
    if (cam == nullptr) return;
    const Camera2D view = cam->View();
    Physics2D::ForEachOutline([&](Vec2 a, Vec2 b, bool trigger) {
        PolylineStyle style;
        style.startWidth = style.endWidth = widthPx;
        style.startColor = style.endColor =
            trigger ? Color{1, 0.9f, 0.1f, 0.9f} : Color{0.2f, 1, 0.3f, 0.9f};
        // Refilling the member vector keeps its capacity, so segments after the first need no new
        // allocation.
        segment_.assign({view.WorldToScreen(a), view.WorldToScreen(b)});
        pixels.AddPolyline(segment_, style, SortKey{32767, 32767});
    });
}

}  // namespace hw
