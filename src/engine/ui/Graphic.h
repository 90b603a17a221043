#pragma once
// Graphic: base of everything a canvas draws (Image, Text, SkeletonGraphic). A graphic with
// `raycastTarget` is what the hit test finds; a control (button, toggle, slider) receives
// pointers through the graphics on its object or below it.
//
// The drawn colour is color * tint (set by a control's pressed/disabled look) with the alpha
// further multiplied by `canvasAlpha()` (a toggle's check mark fades with it) and by the
// opacity groups above.
//
// Authored fields (every graphic): color, raycastTarget.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/DrawList.h"

namespace hw {

class RectTransform;
class TextRenderer;

/// What a graphic draws with: the list (screen pixels), the mapping of its object's local
/// space (canvas units, y up) to pixels, the opacity of the groups above, the sort key.
struct UiDrawContext {
    DrawList& list;
    Mat2D localToScreen;
    float groupAlpha = 1;
    SortKey key;
    TextRenderer* text = nullptr;

    /// For draw-list quads and labels, which are laid out y down in a pixel list: the local
    /// matrix with y mirrored so images come out upright and pivots stay bottom-left based.
    Mat2D QuadMatrix(const Mat2D& localToScreen) const;
};

class Graphic : public Component {
  public:
    Color color = Color::White();
    bool raycastTarget = true;

    /// The control look multiplied in (white: none).
    Color tint() const { return tint_; }
    void SetTint(Color c) { tint_ = c; }
    float canvasAlpha() const { return canvasAlpha_; }
    void SetCanvasAlpha(float a) { canvasAlpha_ = Clamp01(a); }

    /// color * tint, alpha times canvasAlpha and `groupAlpha`.
    Color DrawColor(float groupAlpha) const;

    RectTransform* rectTransform() const;

    /// Adds this frame's commands. Called only while active and enabled.
    virtual void SubmitUi(UiDrawContext& ctx) = 0;
    /// Whether a screen point hits this graphic (default: inside its rect).
    virtual bool HitTest(Vec2 screenPx) const;

  private:
    Color tint_ = Color::White();
    float canvasAlpha_ = 1;
};

}  // namespace hw
