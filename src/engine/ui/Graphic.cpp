/*
 * Supplies the parts concrete graphics share: the y-mirrored quad matrix, the final colour from
 * tint and opacity, and a hit test over the rect, which misses when no RectTransform exists.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace hw {

Mat2D UiDrawContext::QuadMatrix(const Mat2D& m) const {
    return m * Mat2D{1, 0, 0, -1, 0, 0};
}

Color Graphic::DrawColor(float groupAlpha) const {
    Color c = color * tint_;
    c.a *= canvasAlpha_ * groupAlpha;
    return c;
}

RectTransform* Graphic::rectTransform() const {
    return gameObject().GetComponent<RectTransform>();
}

bool Graphic::HitTest(Vec2 screenPx) const {
    const RectTransform* rt = rectTransform();
    return rt != nullptr && rt->ContainsScreenPoint(screenPx);
}

}  // namespace hw
