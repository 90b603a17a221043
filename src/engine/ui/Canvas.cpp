/*
 * Maps a UI tree laid out in canvas units onto the pixel screen. One scale, taken from the screen
 * and reference sizes, feeds the canvas size, the rect and the matrices, so layout and drawing
 * agree as long as the screen size does not change between them. Nothing is cached: each call
 * reads the screen again.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"

namespace hw {

Vec2 Canvas::ScreenSize() {
    return Camera::ScreenSize();
}

float Canvas::scaleFactor() const {
    const Vec2 screen = ScreenSize();
    // A zero or negative reference or screen would give a zero/infinite scale; fall back to 1
    // so layout and hit tests stay finite.
    if (!(referenceResolution.x > 0 && referenceResolution.y > 0 && screen.x > 0 && screen.y > 0))
        return 1.0f;
    // The blend is done on logarithms so that opposite ratios cancel: at match 0.5, twice the
    // width and half the height give exactly 1, where a plain average would give 1.25.
    const float match = Clamp01(matchWidthOrHeight);
    const float logW = std::log(screen.x / referenceResolution.x);
    const float logH = std::log(screen.y / referenceResolution.y);
    return std::exp(Lerp(logW, logH, match));
}

Vec2 Canvas::canvasSize() const {
    const float s = scaleFactor();
    const Vec2 screen = ScreenSize();
    return {screen.x / s, screen.y / s};
}

Rect Canvas::rect() const {
    const Vec2 size = canvasSize();
    return {-size.x * 0.5f, -size.y * 0.5f, size.x, size.y};
}

Mat2D Canvas::CanvasToScreenMatrix() const {
    const float s = scaleFactor();
    const Vec2 screen = ScreenSize();
    // x' = s*x + W/2, y' = -s*y + H/2.
    return Mat2D{s, 0, 0, -s, screen.x * 0.5f, screen.y * 0.5f};
}

// The product applies right to left: element to world, world to canvas, canvas to pixels. Going
// through the inverse of the canvas transform cancels whatever that transform holds.
Mat2D Canvas::LocalToScreenMatrix(const Transform& element) const {
    const Mat2D canvasFromWorld = transform().worldToLocalMatrix();
    return CanvasToScreenMatrix() * canvasFromWorld * element.localToWorldMatrix();
}

namespace {

void LayoutTree(Transform& t) {
    // An object without a RectTransform is passed through, so its children are still laid out.
    if (RectTransform* rt = t.gameObject().GetComponent<RectTransform>()) rt->ApplyLayout();
    for (Transform* child : t.children())
        if (!child->gameObject().destroyed()) LayoutTree(*child);
}

}  // namespace

void Canvas::UpdateLayout() {
    for (Transform* child : transform().children())
        if (!child->gameObject().destroyed()) LayoutTree(*child);
}

bool Canvas::isRootCanvas() const {
    for (Transform* p = transform().parent(); p != nullptr; p = p->parent())
        if (p->gameObject().GetComponent<Canvas>() != nullptr) return false;
    return true;
}

void Canvas::CollectRootCanvases(const Engine& engine, std::vector<Canvas*>& out) {
    out.clear();
    engine.FindObjectsOfType<Canvas>(out);
    std::erase_if(out, [](Canvas* c) { return !c->isActiveAndEnabled() || !c->isRootCanvas(); });
    // The sort must be stable, as canvases of equal sortingOrder keep the order in which they were
    // found.
    std::stable_sort(out.begin(), out.end(),
                     [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
}

}  // namespace hw
