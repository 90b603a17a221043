#pragma once
// Slider: a value between minValue and maxValue, set by pressing or dragging along it (when
// interactable) or from code. onValueChanged is raised when the value changes; a change of
// the range re-clamps the value (and raises it when that changes the value).
// The fill rect's anchors follow the value (0..normalized along the direction); the handle
// rect is anchored at the value. The pointer is read along the handle's parent rect, else
// the fill's parent rect, else the slider's own rect.
//
// Authored fields: those of Selectable, minValue, maxValue, wholeNumbers, value, direction,
// fillRect, handleRect, onValueChanged.

#include "engine/core/Handle.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace hw {

class RectTransform;

class Slider : public ComponentT<Slider, Selectable>,
               public IDragHandler,
               public IBeginDragHandler {
  public:
    enum class Direction : uint8_t { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    float value = 0;
    Direction direction = Direction::LeftToRight;
    Handle<RectTransform> fillRect;
    Handle<RectTransform> handleRect;
    UiEvent<float> onValueChanged;

    void SetValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    void SetMinValue(float v);
    void SetMaxValue(float v);
    /// The value as 0..1 of the range (0 for an empty range).
    float normalizedValue() const;
    void SetNormalizedValue(float n);

    void OnPointerDown(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void Awake() override;

    /// Moves the fill and handle rects to the value.
    void UpdateVisuals();

  private:
    void Set(float v, bool notify);
    float Clamp(float v) const;
    void ValueFromPointer(Vec2 screenPx);
    bool vertical() const {
        return direction == Direction::BottomToTop || direction == Direction::TopToBottom;
    }
    bool reversed() const {
        return direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    }
};

}  // namespace hw
