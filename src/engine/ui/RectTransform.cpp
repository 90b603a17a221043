/*
 * Resolves anchors, pivot and sizeDelta into a size by recursing up through the parents, and
 * writes the resulting position into the Transform. Sizes are recomputed on demand; the only state
 * kept is the last layout write. Screen queries map through the Transform, so they reflect a
 * position changed by new anchors only after ApplyLayout has run.
 */
#include "engine/ui/RectTransform.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"

namespace hw {

namespace {

// The tolerance keeps float rounding in a position read back from counting as a foreign move.
bool Near(Vec2 a, Vec2 b) {
    return std::fabs(a.x - b.x) <= 1e-3f && std::fabs(a.y - b.y) <= 1e-3f;
}

}  // namespace

Rect RectTransform::ParentRect(const RectTransform& rt) {
    Transform* parent = rt.transform().parent();
    if (parent == nullptr) return {};
    GameObject& p = parent->gameObject();
    // A canvas drives its own rect, whatever RectTransform it may also carry.
    if (const Canvas* c = p.GetComponent<Canvas>()) return c->rect();
    if (const RectTransform* prt = p.GetComponent<RectTransform>()) return prt->rect();
    return {};
}

Vec2 RectTransform::ComputeSize() const {
    if (const Canvas* c = gameObject().GetComponent<Canvas>()) return c->canvasSize();
    const Rect parent = ParentRect(*this);
    // Anchors 0 and 1 in a 400-wide parent with sizeDelta.x -20 give 380; equal anchors make
    // sizeDelta the whole size.
    return {(anchorMax.x - anchorMin.x) * parent.w + sizeDelta.x,
            (anchorMax.y - anchorMin.y) * parent.h + sizeDelta.y};
}

Rect RectTransform::rect() const {
    if (const Canvas* c = gameObject().GetComponent<Canvas>()) return c->rect();
    const Vec2 s = ComputeSize();
    return {-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
}

void RectTransform::SetSizeWithCurrentAnchors(Vec2 size) {
    const Rect parent = ParentRect(*this);
    sizeDelta = {size.x - (anchorMax.x - anchorMin.x) * parent.w,
                 size.y - (anchorMax.y - anchorMin.y) * parent.h};
}

Vec2 RectTransform::AnchorReference(const Rect& parent) const {
    const float x0 = parent.x + anchorMin.x * parent.w, x1 = parent.x + anchorMax.x * parent.w;
    const float y0 = parent.y + anchorMin.y * parent.h, y1 = parent.y + anchorMax.y * parent.h;
    // For a parent spanning -200 to 200 and anchors 0.25 and 0.75, a pivot of 0.25 gives -100 +
    // 0.25 * 200 = -50.
    return {Lerp(x0, x1, pivot.x), Lerp(y0, y1, pivot.y)};
}

void RectTransform::ApplyLayout() {
    if (gameObject().GetComponent<Canvas>() != nullptr) return;  // the screen places a canvas
    Transform& t = transform();
    const Vec3 local = t.localPosition();
    const Vec2 ref = AnchorReference(ParentRect(*this));
    // Someone (a tween, game code) moved the Transform since our last write: keep the move.
    if (hasWritten_ && !Near(local.xy(), written_)) anchoredPosition = local.xy() - lastRef_;
    const Vec2 want = ref + anchoredPosition;
    if (!hasWritten_ || !Near(local.xy(), want)) t.SetLocalPosition({want, local.z});
    written_ = want;
    lastRef_ = ref;
    hasWritten_ = true;
}

Canvas* RectTransform::canvas() const {
    Canvas* found = nullptr;
    // Does not stop at the first match, so the outermost Canvas on the way to the root is
    // returned.
    for (const Transform* t = &transform(); t != nullptr; t = t->parent())
        if (Canvas* c = t->gameObject().GetComponent<Canvas>()) found = c;
    return found;
}

bool RectTransform::ScreenToLocalPoint(Vec2 screenPx, Vec2& local) const {
    const Canvas* c = canvas();
    if (c == nullptr) return false;
    const Mat2D m = c->LocalToScreenMatrix(transform());
    // A collapsed scale has no usable inverse; local is left untouched.
    if (std::fabs(m.Determinant()) < 1e-12f) return false;
    local = m.Inverse().Apply(screenPx);
    return true;
}

bool RectTransform::LocalToScreenPoint(Vec2 local, Vec2& screenPx) const {
    const Canvas* c = canvas();
    if (c == nullptr) return false;
    screenPx = c->LocalToScreenMatrix(transform()).Apply(local);
    return true;
}

bool RectTransform::ContainsScreenPoint(Vec2 screenPx) const {
    Vec2 local;
    return ScreenToLocalPoint(screenPx, local) && rect().Contains(local);
}

}  // namespace hw
