#pragma once
// Canvas: the root of a UI tree, drawn over the world in screen space.
//
// Scaling ("scale with screen size"): the canvas is laid out in canvas units designed for
// `referenceResolution` (1080 x 1920) and scaled to the screen by
//     scale = exp(lerp(ln(screenW / refW), ln(screenH / refH), matchWidthOrHeight)).
// The game is portrait, so the default matches the width (0): the canvas is always 1080
// units wide and a taller phone (1080 x 2400) just gets a taller canvas (2400 units), with
// elements anchored to the top or bottom moving to the screen edges.
//
// Canvas space: origin at the centre of the screen, y up, in canvas units. The canvas object's
// children are laid out in the canvas rect; the canvas object's own Transform is ignored
// (the screen drives it). A Canvas nested under another counts as a plain container; only
// root canvases draw and take pointer events.
//
// Order among canvases: lower sortingOrder draws first and is hit last; equal orders keep
// hierarchy order.
//
// Authored fields: referenceResolution, matchWidthOrHeight, sortingOrder.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace hw {

class Engine;
class Transform;

class Canvas : public ComponentT<Canvas> {
  public:
    Vec2 referenceResolution{1080, 1920};
    float matchWidthOrHeight = 0;  ///< 0: match width, 1: match height
    int sortingOrder = 0;

    /// The screen the canvas maps to, in pixels (the render device's drawing size; the
    /// simulated 1080 x 1920 screen until a device reports one).
    static Vec2 ScreenSize();
    /// Canvas units -> pixels.
    float scaleFactor() const;
    /// Width and height of the canvas in canvas units.
    Vec2 canvasSize() const;
    /// The canvas rect in canvas space (centred on the origin).
    Rect rect() const;

    /// Canvas space -> screen pixels (origin top-left, y down).
    Mat2D CanvasToScreenMatrix() const;
    /// An element's local space (y up) -> screen pixels. The element must be under this canvas.
    Mat2D LocalToScreenMatrix(const Transform& element) const;

    /// Lays out every RectTransform of the tree, parents first (inactive parts included, so
    /// an element shown later is already in place).
    void UpdateLayout();

    /// Whether no ancestor of this object carries a Canvas.
    bool isRootCanvas() const;
    /// The root canvases in play, in drawing order (lowest sortingOrder first).
    static void CollectRootCanvases(const Engine& engine, std::vector<Canvas*>& out);
};

}  // namespace hw
