/*
 * Turns drags into a vertical scroll over a grid of cards. `offset` is the state everything
 * shares: OnDrag, Snap and ScrollToTop change it, then Layout clamps it, places each active card
 * afresh, fades those past the window and updates the hints. Nothing here watches the content, so
 * code that shows or hides cards must call Layout afterwards.
 */
#include "game/screens/ScrollList.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace {

hw::RectTransform* RectOf(hw::GameObject& go) {
    return go.GetComponent<hw::RectTransform>();
}

}  // namespace

int ScrollList::ShownCount() const {
    hw::RectTransform* c = content.Get();
    if (c == nullptr) return 0;
    int n = 0;
    for (hw::Transform* t : c->transform().children())
        if (t->gameObject().activeSelf()) ++n;
    return n;
}

float ScrollList::ViewportHeight() const {
    const hw::RectTransform* rt = GetComponent<hw::RectTransform>();
    return rt != nullptr ? rt->size().y : 0.0f;
}

float ScrollList::MaxOffset() const {
    const int cols = std::max(1, columns);
    // Rounds up so that a part-filled last row counts: 5 cards in 2 columns give (5 + 1) / 2 = 3
    // rows.
    const int rows = (ShownCount() + cols - 1) / cols;
    const float height =
        rows > 0 ? 2 * padding + float(rows) * cellSize.y + float(rows - 1) * spacing.y : 0;
    return std::max(0.0f, height - ViewportHeight());
}

void ScrollList::ScrollToTop() {
    offset = 0;
    Layout();
}

void ScrollList::Layout() {
    hw::RectTransform* c = content.Get();
    if (c == nullptr) return;
    // Clamped before placing, because cards hidden since the last call may have shortened the
    // content.
    offset = std::clamp(offset, 0.0f, MaxOffset());
    const int cols = std::max(1, columns);
    const float viewH = ViewportHeight();
    const float rowW = float(cols) * cellSize.x + float(cols - 1) * spacing.x;
    // The content is anchored to the viewport's top centre; cards are placed by their centres.
    int index = 0;
    for (hw::Transform* t : c->transform().children()) {
        hw::GameObject& card = t->gameObject();
        if (!card.activeSelf()) continue;
        const int row = index / cols, col = index % cols;
        ++index;
        // The card's top edge with y pointing up: 0 is the window's top and -viewH its bottom.
        // With the default sizes, row 1 unscrolled starts at -20 - 590 = -610.
        const float top = -padding - float(row) * (cellSize.y + spacing.y) + offset;
        // Centres the row on x = 0: two columns of 460 with a gap of 30 get centres at -245 and
        // 245.
        const float x = -rowW / 2 + cellSize.x / 2 + float(col) * (cellSize.x + spacing.x);
        if (hw::RectTransform* rt = RectOf(card)) {
            rt->anchorMin = rt->anchorMax = {0.5f, 1.0f};
            rt->pivot = {0.5f, 0.5f};
            rt->sizeDelta = cellSize;
            rt->anchoredPosition = {x, top - cellSize.y / 2};
        }
        t->SetLocalPosition({x, top - cellSize.y / 2, 0});
        // How far the card sticks out of the window, above or below.
        const float over = std::max(std::max(0.0f, top), std::max(0.0f, -viewH - (top - cellSize.y)));
        // With a fadeDistance of 60, a card 30 units out gets alpha 0.5. The inner max avoids a
        // division by zero.
        const float alpha = std::clamp(1.0f - over / std::max(1.0f, fadeDistance), 0.0f, 1.0f);
        hw::CanvasGroup* g = card.GetComponent<hw::CanvasGroup>();
        if (g == nullptr) g = card.AddComponent<hw::CanvasGroup>();
        g->alpha = alpha;
        g->blocksRaycasts = alpha >= 0.99f;
    }
    ShowHints();
}

void ScrollList::Snap() {
    const float row = cellSize.y + spacing.y;
    // At the very bottom the offset is left alone, since rounding could pull the last row out of
    // view. Elsewhere, with rows of 590, 300 goes to 590 and 290 to 0; Layout clamps a result past
    // the end.
    if (row > 0 && offset < MaxOffset()) offset = std::round(offset / row) * row;
    Layout();
}

void ScrollList::ShowHints() {
    const float max = MaxOffset();
    if (hw::GameObject* up = moreAbove.Get()) up->SetActive(offset > 1.0f);
    if (hw::GameObject* down = moreBelow.Get()) down->SetActive(offset < max - 1.0f);
}

void ScrollList::OnDrag(hw::PointerEventData& e) {
    const hw::RectTransform* rt = GetComponent<hw::RectTransform>();
    if (rt == nullptr) return;
    hw::Vec2 now, before;
    // Both points go through the rect, so the movement is measured in the list's own units rather
    // than in screen pixels.
    if (!rt->ScreenToLocalPoint(e.position, now) ||
        !rt->ScreenToLocalPoint(e.position - e.delta, before))
        return;
    // Local y points up: dragging the finger up pulls the lower cards into view.
    offset += now.y - before.y;
    Layout();
}
