// Rect layout from anchors, pivots and sizes; canvas scaling to portrait screens; the
// Transform staying the source of placement for tweens.

#include <gtest/gtest.h>

#include "UiFixture.h"

namespace hw::test {
namespace {

using LayoutTest = UiFixture;

// Sets RectTransform fields or the screen size, runs a layout, then compares the resulting rects,
// Transform positions and screen points with numbers worked out by hand. Elements hang under the
// fixture's canvas, whose origin is the screen centre with y up, while screen pixels count y
// downwards from the top. Data flows both ways: fields normally drive the Transform, but a
// Transform moved from outside is read back into anchoredPosition. Most checks therefore depend on
// UpdateLayout running between a change and the read.
struct LayoutCase {
    const char* what;
    Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Rect rect;  // expected, local to the element
    Vec2
        localXY;  // expected Transform local position, in a parent of 400x200 with pivot (0.5, 0.5)
};

// Size is the anchor span times the parent size plus sizeDelta, and the rect starts at minus pivot
// times size. The position is the anchor point, picked between the two anchors by the pivot, plus
// anchoredPosition. For the top strip: width 1 * 400 + 0 = 400, height 0 * 200 + 60 = 60, and y =
// -100 + 200 - 10 = 90.
TEST_F(LayoutTest, AnchorsPivotsAndSizesGiveRectAndPosition) {
    const LayoutCase cases[] = {
        {"centred point anchor",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {100, 50},
         {-50, -25, 100, 50},
         {0, 0}},
        {"offset from centre",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {30, -20},
         {100, 50},
         {-50, -25, 100, 50},
         {30, -20}},
        {"bottom-left corner, pivot bottom-left",
         {0, 0},
         {0, 0},
         {0, 0},
         {10, 5},
         {100, 50},
         {0, 0, 100, 50},
         {-190, -95}},
        {"top-right corner, pivot top-right",
         {1, 1},
         {1, 1},
         {1, 1},
         {0, 0},
         {80, 40},
         {-80, -40, 80, 40},
         {200, 100}},
        {"full stretch",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {0, 0},
         {0, 0},
         {-200, -100, 400, 200},
         {0, 0}},
        {"stretch with margins of 20",
         {0, 0},
         {1, 1},
         {0.5f, 0.5f},
         {0, 0},
         {-40, -40},
         {-180, -80, 360, 160},
         {0, 0}},
        {"top strip, pivot at its top",
         {0, 1},
         {1, 1},
         {0.5f, 1},
         {0, -10},
         {0, 60},
         {-200, -60, 400, 60},
         {0, 90}},
        {"horizontal stretch, left pivot",
         {0, 0.5f},
         {1, 0.5f},
         {0, 0.5f},
         {0, 0},
         {-100, 30},
         {0, -15, 300, 30},
         {-200, 0}},
    };
    GameObject& parent = Element("Parent", {0, 0}, {400, 200});
    GameObject& child = Element("Child", {0, 0}, {0, 0}, &parent);
    auto* rt = child.GetComponent<RectTransform>();
    // One child serves every row, so each pass must set all five fields or values from the
    // previous row would leak in.
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.what);
        rt->anchorMin = c.anchorMin;
        rt->anchorMax = c.anchorMax;
        rt->pivot = c.pivot;
        rt->anchoredPosition = c.anchoredPosition;
        rt->sizeDelta = c.sizeDelta;
        canvas->UpdateLayout();
        EXPECT_EQ(rt->rect(), c.rect);
        EXPECT_EQ(child.transform().localPosition().xy(), c.localXY);
    }
}

// Scale is screen width over the 1080 reference, and the canvas size is the pixels divided by that
// scale. For 1440x3200 this gives 4/3 and 3200 / (4/3) = 2400 units of height.
TEST_F(LayoutTest, CanvasMatchesWidthOnPortraitScreens) {
    struct Screen {
        Vec2 pixels;
        float scale;
        Vec2 canvasSize;
        Vec2 topCentrePx;  // where an element anchored 100 units below the top centre lands
    };
    const Screen screens[] = {
        {{1080, 1920}, 1.0f, {1080, 1920}, {540, 100}},
        {{1080, 2400}, 1.0f, {1080, 2400}, {540, 100}},
        {{720, 1280}, 2.0f / 3.0f, {1080, 1920}, {360, 100 * 2.0f / 3.0f}},
        {{1440, 3200}, 4.0f / 3.0f, {1080, 2400}, {720, 100 * 4.0f / 3.0f}},
    };
    GameObject& top = Element("Top", {0, -100}, {10, 10});
    auto* rt = top.GetComponent<RectTransform>();
    // Element anchors to the centre; moving the anchor to the top edge turns the -100 offset into
    // 100 units below the top.
    rt->anchorMin = rt->anchorMax = {0.5f, 1};
    for (const Screen& s : screens) {
        SCOPED_TRACE(testing::Message() << s.pixels.x << "x" << s.pixels.y);
        Camera::SetScreenSize(s.pixels);
        // Scale and canvas size are read before UpdateLayout, so they must follow the screen
        // without a layout pass.
        EXPECT_NEAR(canvas->scaleFactor(), s.scale, 1e-5f);
        EXPECT_NEAR(canvas->canvasSize().x, s.canvasSize.x, 1e-2f);
        EXPECT_NEAR(canvas->canvasSize().y, s.canvasSize.y, 1e-2f);
        canvas->UpdateLayout();
        Vec2 px;
        ASSERT_TRUE(rt->LocalToScreenPoint({0, 0}, px));
        EXPECT_NEAR(px.x, s.topCentrePx.x, 1e-2f);
        EXPECT_NEAR(px.y, s.topCentrePx.y, 1e-2f);
    }
}

TEST_F(LayoutTest, MatchHeightAndDegenerateScreens) {
    // With 1 the height alone decides: 2400 / 1920 = 1.25, where matching the width would give 1.
    canvas->matchWidthOrHeight = 1;
    Camera::SetScreenSize({1080, 2400});
    EXPECT_NEAR(canvas->scaleFactor(), 2400.0f / 1920.0f, 1e-5f);
    Camera::SetScreenSize({0, 0});  // a minimised window must not give infinite units
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1.0f);
}

TEST_F(LayoutTest, TransformMovesAreKeptAndParentResizeStillApplies) {
    GameObject& panel = Element("Panel", {0, 0}, {10, 10});
    auto* rt = panel.GetComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = {0.5f, 0};  // bottom centre
    rt->anchoredPosition = {0, 200};
    canvas->UpdateLayout();
    EXPECT_EQ(panel.transform().localPosition().xy(), Vec2(0, -960 + 200));

    // A tween moves the Transform: layout keeps it and reports it as the anchored position.
    panel.transform().SetLocalPosition({50, -960 + 300, 0});
    // This pass must notice that the Transform no longer sits where layout left it. It works back
    // from the anchor at y -960: -660 + 960 = 300.
    canvas->UpdateLayout();
    EXPECT_EQ(panel.transform().localPosition().xy(), Vec2(50, -660));
    EXPECT_EQ(rt->anchoredPosition, Vec2(50, 300));

    // A taller screen moves the bottom edge; the element stays 300 above it.
    Camera::SetScreenSize({1080, 2400});
    // The 300 was recorded while the edge was still at -960; with the edge now at -1200 the
    // element lands at -900.
    canvas->UpdateLayout();
    EXPECT_EQ(panel.transform().localPosition().xy(), Vec2(50, -1200 + 300));
}

// Scaled by 2, the 100-unit box reaches 100 pixels either side of x 540 instead of 50, so an
// offset of 90 hits and 110 misses.
TEST_F(LayoutTest, ScaleAndRotationOfTheTransformApplyToHitsAndScreenPoints) {
    GameObject& box = Element("Box", {0, 0}, {100, 100});
    box.transform().SetLocalScale({2, 2, 1});
    canvas->UpdateLayout();
    auto* rt = box.GetComponent<RectTransform>();
    EXPECT_TRUE(rt->ContainsScreenPoint({540 + 90, 960}));  // inside once scaled
    EXPECT_FALSE(rt->ContainsScreenPoint({540 + 110, 960}));
    // Scale goes back to 1 so that the 50 units below stay 50 pixels: 960 - 50 = 910. No layout
    // runs after this, so the conversion has to use the Transform as it is now.
    box.transform().SetLocalScale({1, 1, 1});
    box.transform().SetLocalRotationZ(90);
    Vec2 px;
    ASSERT_TRUE(rt->LocalToScreenPoint({50, 0}, px));  // local +x now points up the screen
    EXPECT_NEAR(px.x, 540, 1e-3f);
    EXPECT_NEAR(px.y, 910, 1e-3f);
}

TEST_F(LayoutTest, SetNativeSizeUsesTheSpritePixelsAndCollapsesAnchors) {
    Image* img = ImageAt("Label", {0, 0}, {10, 10});
    auto* rt = img->rectTransform();
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 1};
    img->SetNativeSize();  // no sprite: nothing changes
    EXPECT_EQ(rt->anchorMax, Vec2(1, 1));
    static int fakeTexture;  // only its address is used: no drawing here
    img->sprite.texture = reinterpret_cast<const Texture*>(&fakeTexture);
    img->sprite.src = {4, 8, 120, 48};
    img->SetNativeSize();
    // The anchors must meet for sizeDelta alone to give the size; left stretched, the parent's
    // size would be added. The size comes from the width and height of src, not its offset 4, 8.
    EXPECT_EQ(rt->anchorMax, Vec2(0, 0));
    EXPECT_EQ(rt->size(), Vec2(120, 48));
}

}  // namespace
}  // namespace hw::test
