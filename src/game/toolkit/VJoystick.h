#pragma once
// VJoystick: a floating on-screen stick. The base shows up where the finger lands, the knob
// follows the finger, and the stick publishes a direction, an angle and two zone flags:
// looking (knob between minRadius and midRadius) and moving (beyond midRadius; past `radius`
// the base is dragged along). One pointer is tracked; the last event wins.
//
// Positions are in the touch area's local units; `circle` and `pointer` are placed by their
// local positions, so they should be direct children of the touch area.
//
// Authored: touchArea (this object's rect when empty), circle, pointer, canvasGroup, radius,
// minRadius, midRadius.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"

class VJoystick : public hw::ComponentT<VJoystick>,
                  public hw::IPointerDownHandler,
                  public hw::IDragHandler,
                  public hw::IPointerUpHandler {
  public:
    hw::Handle<hw::RectTransform> touchArea;
    hw::Handle<hw::RectTransform> circle;
    hw::Handle<hw::RectTransform> pointer;
    hw::Handle<hw::CanvasGroup> canvasGroup;
    float radius = 120;
    float minRadius = 5;
    float midRadius = 50;
    hw::Vec2 pointerPos;
    hw::Vec2 circlePos;
    hw::Vec2 dragVector;
    float dragDist = 0;

    hw::Vec2 direction() const { return direction_; }
    /// Degrees from +x to `direction`, counter-clockwise positive, in (-180, 180].
    float angle() const { return angle_; }
    bool isLooking() const { return isLooking_; }
    bool isMoving() const { return isMoving_; }

    /// Hides (true) or shows (false) the stick; hiding releases the finger.
    void Hide(bool value);

    void OnPointerDown(hw::PointerEventData& e) override;
    void OnDrag(hw::PointerEventData& e) override;
    void OnPointerUp(hw::PointerEventData& e) override;

    // The same steps from touch-area local positions.
    void PressAt(hw::Vec2 local);
    void DragTo(hw::Vec2 local);
    void Release();

    void Awake() override;

  private:
    bool ToLocal(hw::Vec2 screenPx, hw::Vec2& local) const;
    static void Place(hw::RectTransform* rt, hw::Vec2 pos);
    void SetOpacity(float a);

    hw::Vec2 direction_;
    float angle_ = 0;
    bool isLooking_ = false;
    bool isMoving_ = false;
};
