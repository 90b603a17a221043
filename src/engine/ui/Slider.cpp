/*
 * Keeps a value inside a range and ties it to pointer input and to the fill and handle rects.
 * Presses and drags become a 0..1 fraction of the track, then a value. The value and range setters
 * end in Set, which clamps, moves the visuals and, if asked, reports a change.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace hw {

float Slider::Clamp(float v) const {
    // Ordering the bounds lets minValue exceed maxValue, since std::clamp requires lo <= hi.
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    if (std::isnan(v)) v = lo;  // a NaN would stick and poison every later comparison
    v = std::clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

void Slider::Set(float v, bool notify) {
    v = Clamp(v);
    if (v == value) {
        // The range may have changed although the value did not: 5 in 0..10 sits at 0.5, but at
        // 0.25 once maxValue is 20.
        UpdateVisuals();
        return;
    }
    value = v;
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(value);
}

void Slider::SetMinValue(float v) {
    minValue = v;
    Set(value, true);
}

void Slider::SetMaxValue(float v) {
    maxValue = v;
    Set(value, true);
}

float Slider::normalizedValue() const {
    if (minValue == maxValue) return 0;
    // Also holds for a reversed range: 7.5 between 10 and 0 gives -2.5 / -10 = 0.25.
    return Clamp01((value - minValue) / (maxValue - minValue));
}

void Slider::SetNormalizedValue(float n) {
    SetValue(Lerp(minValue, maxValue, Clamp01(n)));
}

void Slider::UpdateVisuals() {
    const float n = normalizedValue();
    const int axis = vertical() ? 1 : 0;
    auto set = [axis](Vec2& v, float x) { (axis == 0 ? v.x : v.y) = x; };
    if (RectTransform* fill = fillRect.Get()) {
        // At n = 0.25 the fill spans 0..0.25 of its parent, or 0.75..1 when reversed.
        Vec2 mn{0, 0}, mx{1, 1};
        if (reversed())
            set(mn, 1 - n);
        else
            set(mx, n);
        fill->anchorMin = mn;
        fill->anchorMax = mx;
        fill->ApplyLayout();
    }
    if (RectTransform* h = handleRect.Get()) {
        Vec2 mn{0, 0}, mx{1, 1};
        const float at = reversed() ? 1 - n : n;
        set(mn, at);
        set(mx, at);
        h->anchorMin = mn;
        h->anchorMax = mx;
        h->ApplyLayout();
    }
}

void Slider::ValueFromPointer(Vec2 screenPx) {
    const RectTransform* area = nullptr;
    auto parentRt = [](const RectTransform* rt) -> const RectTransform* {
        if (rt == nullptr || rt->transform().parent() == nullptr) return nullptr;
        return rt->transform().parent()->gameObject().GetComponent<RectTransform>();
    };
    // The parent's rect serves as the track because the anchors set in UpdateVisuals are fractions
    // of it.
    area = parentRt(handleRect.Get());
    if (area == nullptr) area = parentRt(fillRect.Get());
    if (area == nullptr) area = gameObject().GetComponent<RectTransform>();
    if (area == nullptr) return;
    Vec2 local;
    if (!area->ScreenToLocalPoint(screenPx, local)) return;
    const Rect r = area->rect();
    const float len = vertical() ? r.h : r.w;
    if (len <= 0) return;
    float n = vertical() ? (local.y - r.y) / r.h : (local.x - r.x) / r.w;
    if (reversed()) n = 1 - n;
    SetNormalizedValue(n);
}

void Slider::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    // The base handler returns nothing, so its refusal has to be tested again here before the
    // value moves.
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    ValueFromPointer(e.position);
}

// Nothing to prepare: OnDrag works from the absolute position, not from a delta.
void Slider::OnBeginDrag(PointerEventData&) {}

void Slider::OnDrag(PointerEventData& e) {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    ValueFromPointer(e.position);
}

void Slider::Awake() {
    Selectable::Awake();
    // An authored value outside the authored range is brought inside it quietly.
    value = Clamp(value);
    UpdateVisuals();
}


}  // namespace hw
