#pragma once
// Pointer event interfaces. A component receives an event by deriving from the matching
// interface; the event system looks for the first object, from the one hit up through its
// parents, that has an active and enabled component implementing it (so a label inside a
// button does not swallow the button's click).
//
// Positions are screen pixels, origin at the top-left, y down (what the app feeds).

#include <cstdint>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace hw {

class GameObject;
class Graphic;

struct PointerEventData {
    int pointerId = 0;
    Vec2 position;       ///< now
    Vec2 delta;          ///< since the previous frame's sample
    Vec2 pressPosition;  ///< where it went down
    bool dragging = false;
    /// The object the ray hit first when this event was raised (may be a child of the
    /// receiver), and the receivers of the press and of the drag.
    Handle<GameObject> pointerCurrentRaycast;
    Handle<GameObject> pointerPress;
    Handle<GameObject> pointerDrag;
};

class IPointerDownHandler {
  public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& e) = 0;
};

class IPointerUpHandler {
  public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& e) = 0;
};

/// Down and up on the same receiver (an intervening drag by another receiver cancels it).
class IPointerClickHandler {
  public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& e) = 0;
};

class IBeginDragHandler {
  public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& e) = 0;
};

/// Every frame the pointer moved while held, once dragging has begun.
class IDragHandler {
  public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& e) = 0;
};

class IEndDragHandler {
  public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& e) = 0;
};

}  // namespace hw
