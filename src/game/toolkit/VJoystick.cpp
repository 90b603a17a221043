/*
 * Turns pointer events into a direction, an angle and two zone flags. Each press or drag is
 * converted to the touch area's local units; PressAt then sets the origin `circlePos`, and DragTo
 * measures the finger against it. Release puts both images back at zero and clears the flags. A
 * press has to come before a drag, since the drag distance is taken from the origin it left.
 */
#include "game/toolkit/VJoystick.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

void VJoystick::Awake() {
    if (touchArea.Get() == nullptr)
        touchArea = hw::Handle<hw::RectTransform>(GetComponent<hw::RectTransform>());
    if (canvasGroup.Get() == nullptr)
        canvasGroup = hw::Handle<hw::CanvasGroup>(GetComponent<hw::CanvasGroup>());
    // Idle until a finger lands: knob hidden.
    if (hw::RectTransform* p = pointer.Get()) p->gameObject().SetActive(false);
}


// False without an area or when the conversion fails; the callers then drop the event and the
// stick stays as it was.
bool VJoystick::ToLocal(hw::Vec2 screenPx, hw::Vec2& local) const {
    const hw::RectTransform* area = touchArea.Get();
    return area != nullptr && area->ScreenToLocalPoint(screenPx, local);
}

void VJoystick::Place(hw::RectTransform* rt, hw::Vec2 pos) {
    if (rt == nullptr) return;
    hw::Vec3 p = rt->transform().localPosition();
    rt->transform().SetLocalPosition({pos.x, pos.y, p.z});
}

void VJoystick::SetOpacity(float a) {
    if (hw::CanvasGroup* g = canvasGroup.Get()) g->alpha = a;
}

void VJoystick::OnPointerDown(hw::PointerEventData& e) {
    hw::Vec2 local;
    if (ToLocal(e.position, local)) PressAt(local);
}

void VJoystick::OnDrag(hw::PointerEventData& e) {
    hw::Vec2 local;
    if (ToLocal(e.position, local)) DragTo(local);
}

void VJoystick::OnPointerUp(hw::PointerEventData& e) {
    (void)e;
    Release();
}

void VJoystick::PressAt(hw::Vec2 local) {
    circlePos = local;
    Place(circle.Get(), circlePos);
    Place(pointer.Get(), circlePos);
    if (hw::RectTransform* p = pointer.Get()) p->gameObject().SetActive(true);
}

void VJoystick::DragTo(hw::Vec2 local) {
    pointerPos = local;
    dragVector = pointerPos - circlePos;
    dragDist = std::sqrt(dragVector.x * dragVector.x + dragVector.y * dragVector.y);
    // Near the origin the flags clear, but direction and angle keep their last values, so check a
    // flag before using them.
    if (dragDist < minRadius) {
        isLooking_ = isMoving_ = false;
    } else {
        SetOpacity(0.5f);
        direction_ = dragDist > 1e-5f ? dragVector / dragDist : hw::Vec2{0, 0};
        if (direction_.x == 0 && direction_.y == 0) {
            angle_ = 0;
        } else {
            // Rounding can push x just past 1, where acos gives NaN. Since acos yields 0 to 180,
            // the sign of y picks the half: (0, -1) gives -90, (-1, 0) gives 180.
            float dot = std::clamp(direction_.x, -1.0f, 1.0f);  // (1, 0) . direction
            float deg = std::acos(dot) * 57.29578f;
            angle_ = direction_.y < 0 ? -deg : deg;  // a zero cross product counts as positive
        }
        if (dragDist <= midRadius) {
            isLooking_ = true;
            isMoving_ = false;
        } else {
            isLooking_ = false;
            isMoving_ = true;
            if (dragDist > radius) {
                // Keeps the finger exactly `radius` from the base: with radius 120, base (0, 0)
                // and finger (200, 0), the base moves to (80, 0).
                circlePos = pointerPos - direction_ * radius;
                Place(circle.Get(), circlePos);
            }
        }
    }
    Place(pointer.Get(), pointerPos);
}

void VJoystick::Release() {
    isLooking_ = isMoving_ = false;
    pointerPos = circlePos = {0, 0};
    Place(circle.Get(), {0, 0});
    Place(pointer.Get(), {0, 0});
    if (hw::RectTransform* p = pointer.Get()) p->gameObject().SetActive(false);
    SetOpacity(1);
}

void VJoystick::Hide(bool value) {
    gameObject().SetActive(!value);
    if (value) Release();
}
