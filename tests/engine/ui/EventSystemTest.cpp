// Pointer events from app-fed pointer samples: click routing through overlapping elements,
// opacity groups, drag sequences, and receivers that vanish mid-gesture.

#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/PointerEvents.h"

namespace hw::test {
namespace {

using EventSystemTest = UiFixture;

/// Logs every pointer event it gets, with positions.
class Recorder : public ComponentT<Recorder>,
                 public IPointerDownHandler,
                 public IPointerUpHandler,
                 public IPointerClickHandler,
                 public IBeginDragHandler,
                 public IDragHandler,
                 public IEndDragHandler {
  public:
    explicit Recorder(std::vector<std::string>* out = nullptr) : out_(out) {}
    void OnPointerDown(PointerEventData& e) override { Add("down", e.position); }
    void OnPointerUp(PointerEventData& e) override { Add("up", e.position); }
    void OnPointerClick(PointerEventData& e) override { Add("click", e.position); }
    void OnBeginDrag(PointerEventData& e) override { Add("begin", e.pressPosition); }
    void OnDrag(PointerEventData& e) override { Add("drag", e.delta); }
    void OnEndDrag(PointerEventData& e) override { Add("end", e.position); }

  private:
    void Add(const char* what, Vec2 v) {
        out_->push_back(gameObject().name() + " " + what + " " + std::to_string(int(v.x)) + "," +
                        std::to_string(int(v.y)));
    }
    std::vector<std::string>* out_;
};

using Log = std::vector<std::string>;
const Vec2 kCentre{540, 960};

TEST_F(EventSystemTest, ClickGoesToTheTopmostReceiverOnly) {
    ButtonAt("Under", {0, 0}, {400, 400});
    ButtonAt("Over", {0, 0}, {200, 200});
    Tap(kCentre);           // inside both: the one drawn last
    Tap({540 + 150, 960});  // only the lower one
    Tap({10, 10});          // nothing
    EXPECT_EQ(log, (Log{"click Over", "click Under"}));
}

TEST_F(EventSystemTest, ClickRoutesThroughChildrenAndNonRaycastImages) {
    Button* b = ButtonAt("Play", {0, 0}, {400, 200});
    ImageAt("Icon", {0, 0}, {100, 100}, &b->gameObject());  // a child with no handler
    Image* glow = ImageAt("Glow", {0, 0}, {500, 500});      // on top, decoration only
    glow->raycastTarget = false;
    Tap(kCentre);
    EXPECT_EQ(log, (Log{"click Play"}));
    glow->raycastTarget = true;  // now it swallows the press
    Tap(kCentre);
    EXPECT_EQ(log, (Log{"click Play"}));
}

TEST_F(EventSystemTest, OpacityGroupsPassOrBlockClicks) {
    ButtonAt("Behind", {0, 0}, {400, 400});
    GameObject& panel = Element("Panel", {0, 0}, {400, 400});
    ButtonAt("Ok", {0, 0}, {200, 200}, &panel);
    auto* group = panel.AddComponent<CanvasGroup>();

    group->blocksRaycasts = false;  // a panel fading out: clicks reach what lies behind
    Tap(kCentre);
    group->blocksRaycasts = true;
    group->interactable = false;  // visible and blocking, but its buttons are dead
    Tap(kCentre);
    group->interactable = true;
    Tap(kCentre);
    EXPECT_EQ(log, (Log{"click Behind", "click Ok"}));
}

TEST_F(EventSystemTest, NonInteractableButtonIgnoresClicksAndShowsDisabledTint) {
    Button* b = ButtonAt("Skip", {0, 0}, {200, 200});
    b->SetInteractable(false);
    Tap(kCentre);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(b->graphic()->tint(), b->disabledColor);
    b->SetInteractable(true);
    Down(kCentre);
    EXPECT_EQ(b->graphic()->tint(), b->pressedColor);
    Up(kCentre);
    EXPECT_EQ(b->graphic()->tint(), b->normalColor);
    EXPECT_EQ(log, (Log{"click Skip"}));
}

TEST_F(EventSystemTest, ClickNeedsPressAndReleaseOnTheSameReceiver) {
    ButtonAt("A", {-200, 0}, {200, 200});
    ButtonAt("B", {200, 0}, {200, 200});
    Down({540 - 200, 960});
    Up({540 + 200, 960});  // released over another button
    Down({540 - 200, 960});
    Up({10, 10});  // released over nothing
    Down({540 - 200, 960});
    Hold({540 - 190, 960});  // a small wobble is still a click
    Up({540 - 190, 960});
    EXPECT_EQ(log, (Log{"click A"}));
}

TEST_F(EventSystemTest, DragEventsFollowThePointerPastTheThreshold) {
    GameObject& area = Element("Area", {0, 0}, {800, 800});
    area.AddComponent<Image>();
    area.AddComponent<Recorder>(&log);
    Down(kCentre);
    Hold({545, 960});  // under the threshold: no drag yet
    Hold({560, 960});  // past it: begin, then the move as a drag
    Hold({560, 940});
    Hold({560, 940});  // no movement, no drag event
    Up({570, 940});
    EXPECT_EQ(log,
              (Log{"Area down 540,960", "Area begin 540,960", "Area drag 15,0", "Area drag 0,-20",
                   "Area drag 10,0", "Area up 570,940", "Area click 570,940", "Area end 570,940"}));
}

TEST_F(EventSystemTest, DraggingAnotherReceiverCancelsThePressAndItsClick) {
    GameObject& list = Element("List", {0, 0}, {800, 800});
    list.AddComponent<Image>();
    list.AddComponent<Recorder>(&log);
    Button* item = ButtonAt("Item", {0, 0}, {200, 200}, &list);
    Down(kCentre);  // the button takes the press, the list the drag
    EXPECT_TRUE(item->isPressed());
    Hold({540, 1000});
    EXPECT_FALSE(item->isPressed());
    Up({540, 1000});
    EXPECT_EQ(log, (Log{"List begin 540,960", "List drag 0,40", "List end 540,1000"}));
}

TEST_F(EventSystemTest, OneFrameTapAndExplicitEdgeFlags) {
    ButtonAt("Tap", {0, 0}, {200, 200});
    Pointer& p = events.input().Get(0);
    p.position = kCentre;
    p.down = true;
    p.up = true;  // pressed and released between two frames
    engine.Step(kDt);
    EXPECT_FALSE(p.down || p.up);  // consumed
    engine.Step(kDt);              // no second click from stale flags
    EXPECT_EQ(log, (Log{"click Tap"}));
}

TEST_F(EventSystemTest, ReceiverDestroyedOrPointerLostMidGestureIsSafe) {
    Button* b = ButtonAt("Close", {0, 0}, {200, 200});
    Down(kCentre);
    engine.Destroy(b->gameObject());
    Up(kCentre);  // the pressed object is gone: nothing is sent
    EXPECT_TRUE(log.empty());

    // A button that destroys itself from its own click.
    Button* self = ButtonAt("Once", {0, 0}, {200, 200});
    self->onClick.AddListener([this, self] { engine.Destroy(self->gameObject()); });
    Tap(kCentre);
    EXPECT_EQ(log, (Log{"click Once"}));

    GameObject& area = Element("Area", {0, 0}, {800, 800});
    area.AddComponent<Image>();
    area.AddComponent<Recorder>(&log);
    Down(kCentre);
    Hold({600, 960});
    events.input().pointers.clear();  // the finger vanished (focus lost)
    engine.Step(kDt);
    EXPECT_EQ(log, (Log{"click Once", "Area down 540,960", "Area begin 540,960", "Area drag 60,0",
                        "Area up 600,960", "Area end 600,960"}));
}

TEST_F(EventSystemTest, PointersAreTrackedSeparately) {
    ButtonAt("Left", {-300, 0}, {200, 200});
    ButtonAt("Right", {300, 0}, {200, 200});
    events.input().Get(0) = {0, {240, 960}, false, true, false};
    events.input().Get(1) = {1, {840, 960}, false, true, false};
    engine.Step(kDt);
    events.input().Get(1).held = false;
    engine.Step(kDt);
    events.input().Get(0).held = false;
    engine.Step(kDt);
    EXPECT_EQ(log, (Log{"click Right", "click Left"}));
}

TEST_F(EventSystemTest, IsPointerOverUiUsesThePointerPosition) {
    ImageAt("Bar", {0, 0}, {200, 200});
    Hold(kCentre);
    EXPECT_TRUE(events.IsPointerOverUI());
    Up({10, 10});
    EXPECT_FALSE(events.IsPointerOverUI());
    EXPECT_FALSE(events.IsPointerOverUI(7));  // unknown pointer
    Hold(kCentre);
    EXPECT_TRUE(IsPointerOverUI());  // the engine-wide form, through the current system
}

}  // namespace
}  // namespace hw::test
