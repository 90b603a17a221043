#include "engine/ui/Image.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace hw {

const Sprite& Image::activeSprite() const {
    if (!sprite.Valid() && spriteAsset) return *spriteAsset;
    return sprite;
}

void Image::SetNativeSize() {
    const Sprite& s = activeSprite();
    RectTransform* rt = rectTransform();
    if (!s.Valid() || rt == nullptr) return;
    rt->anchorMax = rt->anchorMin;
    rt->sizeDelta = {s.src.w, s.src.h};
}

void Image::SubmitUi(UiDrawContext& ctx) {
    const RectTransform* rt = rectTransform();
    if (rt == nullptr) return;
    Rect r = rt->rect();
    const Sprite& s = activeSprite();
    Rect src = s.src;

    if (preserveAspect && s.Valid() && src.w > 0 && src.h > 0 && r.w > 0 && r.h > 0) {
        // Fit inside the rect, centred on the rect's pivot-relative centre.
        const float k = std::min(r.w / src.w, r.h / src.h);
        const Vec2 c = r.Center();
        r = {c.x - src.w * k * 0.5f, c.y - src.h * k * 0.5f, src.w * k, src.h * k};
    }
    if (type == Type::Filled) {
        const float f = Clamp01(fillAmount);
        if (f <= 0) return;
        if (fillMethod == FillMethod::Horizontal) {
            r.w *= f;
            src.w *= f;  // from the left edge of the image
        } else {
            r.h *= f;
            // From the bottom: source rects run top-down, so keep the lower part.
            src.y += src.h * (1 - f);
            src.h *= f;
        }
    }
    if (r.w <= 0 || r.h <= 0) return;
    const Color col = DrawColor(ctx.groupAlpha);
    if (col.a <= 0) return;
    // Quad placed by its bottom-left corner at the rect's min corner.
    const Mat2D m = ctx.QuadMatrix(ctx.localToScreen * Mat2D{1, 0, 0, 1, r.x, r.y});
    ctx.list.AddQuad(s.texture, src, m, {r.w, r.h}, {0, 0}, col, ctx.key);
}

}  // namespace hw
