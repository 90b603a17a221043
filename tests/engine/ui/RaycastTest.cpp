// The hit test of all UI under a point: order, raycastTarget, opacity groups, inactive parts,
// canvas order.

#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/UiRaycaster.h"

namespace hw::test {
namespace {

using RaycastTest = UiFixture;

// Reduces a raycast to the names of the objects hit, in the order RaycastAll reports them, so the
// tests can compare whole lists and catch wrong order, extra hits and missing ones alike. The
// tests build overlapping images around the screen centre, then switch flags, groups and objects
// and query again. No frame is stepped between a change and a query, so the answer has to reflect
// the current state.
std::vector<std::string> Names(const Engine& engine, Vec2 p) {
    std::vector<RaycastResult> hits;
    RaycastAll(engine, p, hits);
    std::vector<std::string> out;
    for (const RaycastResult& r : hits) out.push_back(r.gameObject->name());
    return out;
}

using Names_ = std::vector<std::string>;

TEST_F(RaycastTest, TopmostFirstAcrossSiblingsChildrenAndCanvases) {
    GameObject& back = ImageAt("Back", {0, 0}, {600, 600})->gameObject();
    ImageAt("Child", {0, 0}, {100, 100}, &back);
    ImageAt("Front", {100, 0}, {300, 300});

    GameObject& popupRoot = engine.CreateGameObject("PopupCanvas");
    popupRoot.AddComponent<Canvas>()->sortingOrder = 5;
    GameObject& popup = engine.CreateGameObject("Popup", &popupRoot.transform());
    popup.AddComponent<RectTransform>()->sizeDelta = {50, 50};
    popup.AddComponent<Image>();

    // Front beats Child although Child is nested deeper: a later sibling lies above the whole
    // subtree of an earlier one.
    EXPECT_EQ(Names(engine, {540, 960}), (Names_{"Popup", "Front", "Child", "Back"}));
    // x 740 is inside Front (490 to 790) and Back (240 to 840) but past Child, which ends at 590.
    EXPECT_EQ(Names(engine, {540 + 200, 960}), (Names_{"Front", "Back"}));
    EXPECT_EQ(Names(engine, {540 - 200, 960}), (Names_{"Back"}));
    EXPECT_TRUE(Names(engine, {10, 10}).empty());
    EXPECT_FALSE(IsPointerOverUI(engine, {10, 10}));
    EXPECT_TRUE(IsPointerOverUI(engine, {540 - 200, 960}));
}

TEST_F(RaycastTest, WhatTheHitTestSkips) {
    Image* back = ImageAt("Back", {0, 0}, {600, 600});
    Image* overlay = ImageAt("Overlay", {0, 0}, {600, 600});
    GameObject& panel = Element("Panel", {0, 0}, {600, 600});
    ImageAt("InPanel", {0, 0}, {100, 100}, &panel);
    auto* group = panel.AddComponent<CanvasGroup>();
    const Vec2 centre{540, 960};

    // Panel itself is not listed because it has no graphic.
    EXPECT_EQ(Names(engine, centre), (Names_{"InPanel", "Overlay", "Back"}));

    overlay->raycastTarget = false;
    group->blocksRaycasts = false;
    EXPECT_EQ(Names(engine, centre), (Names_{"Back"}));

    // A group deeper down cannot re-enable rays a parent group stops...
    auto* inner = panel.transform().GetChild(0)->gameObject().AddComponent<CanvasGroup>();
    EXPECT_EQ(Names(engine, centre), (Names_{"Back"}));
    // ...unless it ignores its parents.
    inner->ignoreParentGroups = true;
    EXPECT_EQ(Names(engine, centre), (Names_{"InPanel", "Back"}));
    group->SetEnabled(false);  // a disabled group does not count
    // Cleared again so that InPanel can be hit only because the parent group is disabled.
    inner->ignoreParentGroups = false;
    EXPECT_EQ(Names(engine, centre), (Names_{"InPanel", "Back"}));

    panel.SetActive(false);
    back->SetEnabled(false);
    EXPECT_TRUE(Names(engine, centre).empty());
    // Back is enabled again so that the empty result comes from the inactive canvas alone.
    back->SetEnabled(true);
    canvas->gameObject().SetActive(false);
    EXPECT_TRUE(Names(engine, centre).empty());
}

}  // namespace
}  // namespace hw::test
