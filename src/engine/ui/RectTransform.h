#pragma once
// RectTransform: the layout half of a UI element. It sits on the object beside the core
// Transform, which stays the one source of placement: position, rotation and scale in canvas
// units, relative to the parent, exactly as for world objects (tweens and appear animations
// move and scale the Transform as usual).
//
// The rectangle: with the parent's rect P (in the parent's local units), the anchors pick a
// region of P, `sizeDelta` is added to its size, and the element's pivot sits at the anchors'
// reference point (the region lerped by the pivot) plus `anchoredPosition`. The rect spans
// [-pivot * size, (1 - pivot) * size] around the object's origin, y up.
//
// Layout writes the Transform's local x and y from anchoredPosition (Canvas::UpdateLayout, run
// by the UI systems every frame before input and before drawing). When something else moved
// the Transform since the last layout write, that move is kept: anchoredPosition is taken back
// from it, so a tween of the local position and a later change of the parent's size agree.
//
// Authored fields: anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace hw {

class Canvas;

class RectTransform : public ComponentT<RectTransform> {
  public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition;
    Vec2 sizeDelta{100, 100};

    /// The rect in this object's local units (origin at the pivot).
    Rect rect() const;
    Vec2 size() const { return ComputeSize(); }
    /// Sets sizeDelta so that the rect has `size` with the current anchors.
    void SetSizeWithCurrentAnchors(Vec2 size);

    /// Writes the Transform's local x, y (keeping a foreign move, see above) for this element.
    void ApplyLayout();

    /// The rect of `rt`'s parent in the parent's local units: its RectTransform's rect, the
    /// canvas rect for a canvas root, or an empty rect.
    static Rect ParentRect(const RectTransform& rt);

    /// Screen pixels -> this element's local units (y up, origin at the pivot), through the
    /// canvas this element belongs to. False when it is under no canvas or the mapping is
    /// degenerate (zero scale).
    bool ScreenToLocalPoint(Vec2 screenPx, Vec2& local) const;
    /// The element's local units -> screen pixels (false without a canvas).
    bool LocalToScreenPoint(Vec2 local, Vec2& screenPx) const;
    /// Whether the screen point falls inside the rect.
    bool ContainsScreenPoint(Vec2 screenPx) const;

    /// The nearest enclosing Canvas (this object's or an ancestor's), active or not.
    Canvas* canvas() const;

  private:
    Vec2 ComputeSize() const;
    Vec2 AnchorReference(const Rect& parent) const;

    // What the last layout wrote, to tell a foreign move of the Transform from ours.
    Vec2 written_;
    Vec2 lastRef_;
    bool hasWritten_ = false;
};

}  // namespace hw
