#pragma once
// ScrollList: a vertical list of cards the player drags up and down. It sits on the viewport
// (a RectTransform whose rect is the visible window, with a graphic so drags land on it) and
// lays the active children of `content` out in a grid from the top, `columns` wide. Dragging
// anywhere on the list (a card's button included: the drag cancels its press) moves the
// content, held between the first row at the top and the last row at the bottom. Cards that
// leave the window fade out (each gets an opacity group), so nothing is drawn far over the
// frame around the list and hidden cards take no taps.
//
// Authored: content, columns (2), cellSize, spacing, padding (space above the first row and
// below the last), fadeDistance, moreAbove / moreBelow (shown while cards lie beyond the
// window).

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/ui/PointerEvents.h"

namespace hw {
class GameObject;
class RectTransform;
}  // namespace hw

class ScrollList : public hw::ComponentT<ScrollList>,
                   public hw::IBeginDragHandler,
                   public hw::IDragHandler,
                   public hw::IEndDragHandler {
  public:
    hw::Handle<hw::RectTransform> content;
    int columns = 2;
    hw::Vec2 cellSize{460, 560};
    hw::Vec2 spacing{30, 30};
    float padding = 20;
    /// How far past the window's edge a card fades out completely. Keep it within the frame
    /// around the list: nothing clips what is drawn beyond the window.
    float fadeDistance = 60;
    /// Optional marks telling that more cards lie above or below the window.
    hw::Handle<hw::GameObject> moreAbove;
    hw::Handle<hw::GameObject> moreBelow;

    /// How far the content is scrolled down from its top, in canvas units.
    float offset = 0;

    /// Places the shown cards and clamps the scroll to them.
    void Layout();
    void ScrollToTop();
    /// The most the content can scroll (0 when every card fits).
    float MaxOffset() const;
    void Awake() override { Layout(); }

    void OnBeginDrag(hw::PointerEventData& e) override { OnDrag(e); }
    void OnDrag(hw::PointerEventData& e) override;
    /// Comes to rest on a row boundary, so the cards at rest are whole (nothing clips a card
    /// cut by the window's edge; it can only fade).
    void OnEndDrag(hw::PointerEventData& e) override {
        (void)e;
        Snap();
    }
    void Snap();

  private:
    int ShownCount() const;
    float ViewportHeight() const;
    void ShowHints();
};
