// Drawing canvases into the render system's pixel list: placement, order, group opacity.

#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRenderer.h"

namespace hw::test {
namespace {

// Runs whole engine frames without a render device and inspects the draw commands the UI leaves in
// the overlay list. The fixture's systems handle input and rendering within one step, so a change
// to a component shows up in the list after the next frame. The list belongs to the render system
// and is refilled by later frames, so commands taken from it should be read before stepping again.
class UiRendererTest : public UiFixture {
  protected:
    void SetUp() override {
        UiFixture::SetUp();
        render.AddOverlay(&ui);
        engine.AddSystem(FramePhase::Render, &render);
    }
    void TearDown() override {
        // The engine lives in the base class and outlives render, so its pointer to render must be
        // removed first.
        engine.RemoveSystem(&render);
        UiFixture::TearDown();
    }
    const DrawList& Drawn() {
        engine.Step(kDt);
        return render.OverlayList();
    }
    // Screen corners of a quad command: its bottom-left and top-right as drawn.
    static Vec2 Corner(const DrawCommand& c, Vec2 frac) {
        // frac counts up from the bottom-left while the quad's local y points down, hence the
        // minus. With a centred pivot and size 200x100, {0, 0} becomes (-100, 50).
        const Vec2 local{(frac.x - c.pivot.x) * c.size.x, -(frac.y - c.pivot.y) * c.size.y};
        return c.transform.Apply(local);
    }

    RenderSystem render{nullptr, nullptr};
    UiRenderer ui{engine, nullptr};
};

TEST_F(UiRendererTest, ImagesLandOnTheirRectsInScreenPixels) {
    ImageAt("Box", {0, 300}, {200, 100});
    const DrawList& list = Drawn();
    ASSERT_EQ(list.Size(), 1u);
    const DrawCommand& c = list[0];
    EXPECT_EQ(c.kind, DrawKind::Quad);
    // The box is centred at (540, 660), so it spans x 440 to 640 and y 610 to 710.
    const Vec2 bl = Corner(c, {0, 0}), tr = Corner(c, {1, 1});
    EXPECT_NEAR(bl.x, 440, 1e-3f);
    EXPECT_NEAR(bl.y, 960 - 300 + 50, 1e-3f);  // bottom edge: larger screen y
    EXPECT_NEAR(tr.x, 640, 1e-3f);
    EXPECT_NEAR(tr.y, 960 - 300 - 50, 1e-3f);

    Camera::SetScreenSize({540, 960});  // half-size screen: everything halves
    const DrawCommand& h = Drawn()[0];
    EXPECT_NEAR(Corner(h, {0, 0}).x, 220, 1e-3f);
    EXPECT_NEAR(Corner(h, {1, 1}).y, (960 - 300 - 50) / 2.0f, 1e-3f);
}

TEST_F(UiRendererTest, HierarchyAndCanvasOrderAndGroupOpacity) {
    // Created before the panel yet expected last, so the sorting order decides and not the order
    // of creation.
    GameObject& top = engine.CreateGameObject("Top");
    top.AddComponent<Canvas>()->sortingOrder = 10;
    GameObject& topImg = engine.CreateGameObject("TopImg", &top.transform());
    topImg.AddComponent<RectTransform>();
    topImg.AddComponent<Image>()->color = Color(0, 0, 1, 1);

    GameObject& panel = Element("Panel", {0, 0}, {400, 400});
    panel.AddComponent<CanvasGroup>()->alpha = 0.5f;
    Image* back = panel.AddComponent<Image>();
    back->color = Color(1, 0, 0, 0.8f);
    GameObject& inner = Element("Inner", {0, 0}, {100, 100}, &panel);
    inner.AddComponent<CanvasGroup>()->alpha = 0.5f;
    auto* label = inner.AddComponent<Text>();
    label->text = "Hi <link=\"x\">there</link>";
    label->color = Color(0, 1, 0, 1);

    DrawList& list = const_cast<DrawList&>(Drawn());
    // Sorting modifies the list, hence the cast; Sorted(i) then follows drawing order.
    list.Sort();
    ASSERT_EQ(list.Size(), 3u);
    EXPECT_EQ(list.Sorted(0).color, Color(1, 0, 0, 0.4f));   // 0.8 * group 0.5
    EXPECT_EQ(list.Sorted(1).kind, DrawKind::Text);          // child after parent
    EXPECT_EQ(list.Text(list.Sorted(1)), "Hi there");        // tags are not drawn
    EXPECT_EQ(list.Sorted(1).color, Color(0, 1, 0, 0.25f));  // nested groups multiply
    EXPECT_EQ(list.Sorted(2).color, Color(0, 0, 1, 1));      // higher canvas order on top

    panel.GetComponent<CanvasGroup>()->alpha = 0;  // hidden panel: nothing of it is drawn
    // What remains is TopImg; the label's own group has alpha 0.5, but the parent's 0 makes the
    // product 0.
    EXPECT_EQ(Drawn().Size(), 1u);
    top.SetActive(false);
    panel.GetComponent<CanvasGroup>()->alpha = 1;
    // Disabling the panel's image must not hide its children.
    back->SetEnabled(false);
    EXPECT_EQ(Drawn().Size(), 1u);  // only the label
}

TEST_F(UiRendererTest, FilledImageDrawsItsShareAndPressedButtonIsTinted) {
    Image* bar = ImageAt("Bar", {0, 0}, {400, 40});
    bar->type = Image::Type::Filled;
    bar->fillAmount = 0.25f;
    // A quarter of the 400 width is 100.
    EXPECT_FLOAT_EQ(Drawn()[0].size.x, 100);
    bar->fillAmount = 0;
    // An empty bar adds no command at all, which also leaves the button as the sole entry below.
    EXPECT_EQ(Drawn().Size(), 0u);

    Button* b = ButtonAt("Ok", {0, 400}, {200, 100});
    b->graphic()->color = Color(1, 1, 1, 1);
    // Down steps a frame itself, so the list is read directly; the press and its tint must appear
    // in that same frame.
    Down({540, 560});
    const DrawList& list = render.OverlayList();
    ASSERT_EQ(list.Size(), 1u);
    EXPECT_EQ(list[0].color, b->pressedColor);
    Up({540, 560});
    EXPECT_EQ(render.OverlayList()[0].color, Color::White());
}

}  // namespace
}  // namespace hw::test
