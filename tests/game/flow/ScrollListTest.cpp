// The shop's scrolling list driven by a finger: a drag moves the cards within their bounds,
// letting go rests on a row, and cards out of the window neither show nor take taps.

#include <gtest/gtest.h>

#include "../../engine/ui/UiFixture.h"
#include "engine/ui/CanvasGroup.h"
#include "game/screens/ScrollList.h"

namespace {

using hw::Vec2;

class ScrollListTest : public hw::test::UiFixture {
  protected:
    // A 1000 x 1000 window at the canvas centre over `cards` cards of 400 x 400, two a row.
    ScrollList& Build(int cards) {
        hw::GameObject& view = ImageAt("view", {0, 0}, {1000, 1000})->gameObject();
        list = view.AddComponent<ScrollList>();
        hw::GameObject& content = Element("content", {0, 0}, {0, 0}, &view);
        auto* rt = content.GetComponent<hw::RectTransform>();
        rt->anchorMin = rt->anchorMax = {0.5f, 1.0f};
        list->content = rt->handle();
        list->cellSize = {400, 400};
        list->spacing = {20, 20};
        list->padding = 10;
        for (int i = 0; i < cards; ++i) ButtonAt("card" + std::to_string(i), {0, 0}, {400, 400}, &content);
        list->moreBelow = Element("below", {0, -520}, {10, 10}, &view).handle();
        list->moreAbove = Element("above", {0, 520}, {10, 10}, &view).handle();
        list->Layout();
        return *list;
    }
    float Alpha(int card) {
        return engine.Find(("card" + std::to_string(card)).c_str())->GetComponent<hw::CanvasGroup>()->alpha;
    }
    // A finger drag from `from` by `dy` pixels (screen y grows down), in steps of 20.
    void Drag(Vec2 from, float dy) {
        Down(from);
        const int steps = static_cast<int>(std::abs(dy) / 20);
        for (int i = 1; i <= steps; ++i) Hold({from.x, from.y + dy * float(i) / float(steps)});
        Up({from.x, from.y + dy});
    }
    ScrollList* list = nullptr;
};

TEST_F(ScrollListTest, DragsWithinBoundsRestsOnRowsAndHidesWhatIsOutside) {
    ScrollList& l = Build(7);  // four rows: 4 x 400 + 3 x 20 + 2 x 10 = 1680 tall
    EXPECT_FLOAT_EQ(l.MaxOffset(), 680);
    EXPECT_FLOAT_EQ(Alpha(0), 1);
    EXPECT_FLOAT_EQ(Alpha(6), 0) << "the fourth row is far below the window";
    EXPECT_TRUE(list->moreBelow.Get()->activeSelf());
    EXPECT_FALSE(list->moreAbove.Get()->activeSelf());

    // Up by 300 px, from a card's button (the drag takes over its press): at rest on row 1.
    Drag({540, 1100}, -300);
    EXPECT_FLOAT_EQ(l.offset, 420);
    EXPECT_TRUE(log.empty()) << "a drag is not a click";
    EXPECT_FLOAT_EQ(Alpha(0), 0);
    EXPECT_FALSE(engine.Find("card0")->GetComponent<hw::CanvasGroup>()->blocksRaycasts);
    EXPECT_FLOAT_EQ(Alpha(2), 1);
    EXPECT_TRUE(list->moreAbove.Get()->activeSelf());

    // Far past the end: held at the last rows; far back: the top.
    Drag({540, 1300}, -900);
    EXPECT_FLOAT_EQ(l.offset, 680);
    EXPECT_FALSE(list->moreBelow.Get()->activeSelf());
    EXPECT_FLOAT_EQ(Alpha(6), 1);
    Drag({540, 600}, 900);
    EXPECT_FLOAT_EQ(l.offset, 0);

    // Fewer cards than the window holds: nothing to scroll.
    for (int i = 2; i <= 6; ++i) engine.Find(("card" + std::to_string(i)).c_str())->SetActive(false);
    l.Layout();
    EXPECT_FLOAT_EQ(l.MaxOffset(), 0);
    EXPECT_FALSE(list->moreBelow.Get()->activeSelf());
}

}  // namespace
