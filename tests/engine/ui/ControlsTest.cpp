// Toggles, toggle groups and sliders: value changes from clicks, drags and code.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "UiFixture.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"

namespace hw::test {
namespace {

using ControlsTest = UiFixture;
// Screen position of an element placed at {0, 0}. Element offsets are added to it, so one at x =
// -300 is tapped at 240.
const Vec2 kCentre{540, 960};

// Builds a toggle that writes "<name> on" or "<name> off" to the log on each change event. The
// listener copies the name but holds the log by reference, so the log must outlive the toggle.
Toggle* MakeToggle(UiFixture& f, GameObject& go, std::vector<std::string>& log) {
    go.AddComponent<Image>();
    auto* t = go.AddComponent<Toggle>();
    const std::string name = go.name();
    t->onValueChanged.AddListener(
        [&log, name](bool on) { log.push_back(name + (on ? " on" : " off")); });
    (void)f;
    return t;
}

TEST_F(ControlsTest, ToggleFlipsOnClickAndRaisesOnlyRealChanges) {
    GameObject& go = Element("Music", {0, 0}, {200, 100});
    Image* check = ImageAt("Check", {0, 0}, {50, 50}, &go);
    Toggle* t = MakeToggle(*this, go, log);
    t->graphic = check->handle();
    t->SetIsOn(true);  // already on: no event
    EXPECT_TRUE(log.empty());

    Tap(kCentre);
    EXPECT_FALSE(t->isOn);
    EXPECT_EQ(check->canvasAlpha(), 0.0f);  // check mark hidden while off
    t->SetIsOn(true);                       // code changes raise the event too
    EXPECT_EQ(check->canvasAlpha(), 1.0f);
    // Neither this silent change nor the tap on the disabled toggle may add to the log, which is
    // why it ends at two entries.
    t->SetIsOnWithoutNotify(false);
    t->SetInteractable(false);
    Tap(kCentre);
    EXPECT_FALSE(t->isOn);
    EXPECT_EQ(log, (std::vector<std::string>{"Music off", "Music on"}));
}

TEST_F(ControlsTest, ToggleGroupKeepsOneOn) {
    GameObject& groupGo = Element("Stars", {0, 0}, {1000, 200});
    auto* group = groupGo.AddComponent<ToggleGroup>();
    std::vector<Toggle*> stars;
    for (int i = 0; i < 3; ++i) {
        GameObject& s =
            Element("Star" + std::to_string(i), {-300.0f + 300 * i, 0}, {200, 200}, &groupGo);
        Toggle* t = MakeToggle(*this, s, log);
        // Toggles start on, so each is cleared through the plain field, which raises no event,
        // before it joins the group.
        t->isOn = false;
        t->group = group->handle();
        t->SetEnabled(false);  // re-enable so it registers with the group
        t->SetEnabled(true);
        stars.push_back(t);
    }
    Tap({240, 960});
    // Turning Star2 on makes the group switch Star0 off, and the log shows the "off" arriving
    // before the "on".
    Tap({840, 960});
    Tap({840, 960});  // the one that is on stays on
    EXPECT_EQ(log, (std::vector<std::string>{"Star0 on", "Star0 off", "Star2 on"}));
    // With this set, a tap may switch off the last toggle that is on, leaving the group with none.
    group->allowSwitchOff = true;
    Tap({840, 960});
    EXPECT_FALSE(group->AnyTogglesOn());
}

// Adds a 1000-unit bar with a slider and records each value the slider reports. The fill starts
// with zero size, so its width comes from the anchors the slider sets.
struct SliderFixture : UiFixture {
    void SetUp() override {
        UiFixture::SetUp();
        GameObject& go = Element("Bar", {0, 0}, {1000, 100});
        go.AddComponent<Image>();
        slider = go.AddComponent<Slider>();
        GameObject& fillGo = Element("Fill", {0, 0}, {0, 0}, &go);
        fill = fillGo.GetComponent<RectTransform>();
        slider->fillRect = fill->handle();
        slider->onValueChanged.AddListener([this](float v) { values.push_back(v); });
    }
    Slider* slider = nullptr;
    RectTransform* fill = nullptr;
    std::vector<float> values;
};

TEST_F(SliderFixture, PressAndDragSetTheValueAlongTheBar) {
    slider->SetMaxValue(100);
    // The bar is centred on x = 540, so its left edge is at 40 and a press at 290 is 250 / 1000 of
    // the range, or 25.
    Down({40 + 250, 960});   // a quarter along the 1000-unit bar
    Hold({40 + 750, 960});   // dragged to three quarters
    Hold({40 + 1200, 960});  // past the end: clamped
    Up({40 + 1200, 960});
    EXPECT_EQ(values, (std::vector<float>{25, 75, 100}));
    EXPECT_EQ(fill->anchorMax, Vec2(1, 1));
    slider->SetValue(40);
    EXPECT_EQ(fill->anchorMax, Vec2(0.4f, 1));
    // The anchors change at once, but the rect is read after a layout pass: 0.4 * 1000 = 400.
    canvas->UpdateLayout();
    EXPECT_FLOAT_EQ(fill->rect().w, 400);
}

TEST_F(SliderFixture, RangeChangesReclampAndBadValuesAreContained) {
    slider->SetMaxValue(100);
    slider->SetValue(80);
    slider->SetMaxValue(50);  // value now outside: clamped, and that is a change
    EXPECT_FLOAT_EQ(slider->value, 50);
    // NaN fails every ordered comparison, so a plain clamp could let it through. Here it must come
    // out as 0, and it counts as a change.
    slider->SetValue(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(slider->value, 0);
    slider->wholeNumbers = true;
    // Whole numbers round to the nearest, so 12.6 becomes 13 and not 12.
    slider->SetValue(12.6f);
    EXPECT_FLOAT_EQ(slider->value, 13);
    slider->SetValueWithoutNotify(20);
    EXPECT_EQ(values, (std::vector<float>{80, 50, 0, 13}));
    // Once both limits are 20, normalizing would divide 0 by 0, and the expected answer is 0
    // instead of NaN.
    slider->SetMinValue(20);
    slider->SetMaxValue(20);  // empty range
    EXPECT_FLOAT_EQ(slider->normalizedValue(), 0);
}

TEST_F(SliderFixture, NotInteractableSliderIgnoresThePointer) {
    // Writing the field directly is enough to block the pointer. Otherwise this press at the
    // middle of the bar would move the value and be recorded.
    slider->interactable = false;
    Down({540, 960});
    Up({540, 960});
    EXPECT_TRUE(values.empty());
}

}  // namespace
}  // namespace hw::test
