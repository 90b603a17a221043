#pragma once
// A canvas on a simulated portrait screen, elements placed by rect, and pointer frames fed
// through the event system as the app does.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace hw::test {

inline constexpr float kDt = 1.0f / 60.0f;

class UiFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        savedScreen_ = Camera::ScreenSize();
        Camera::SetScreenSize({1080, 1920});
        engine.clock().SetFixedStep(true);
        engine.AddSystem(FramePhase::Input, &events);
        GameObject& c = engine.CreateGameObject("Canvas");
        canvas = c.AddComponent<Canvas>();
    }
    void TearDown() override {
        engine.RemoveSystem(&events);
        Camera::SetScreenSize(savedScreen_);
    }

    /// An element under `parent` (the canvas when null) with a point anchor at the centre:
    /// `centre` and `size` in canvas units, so on a 1080x1920 screen it covers the pixels
    /// (540 + x ± w/2, 960 - y ± h/2).
    GameObject& Element(const std::string& name, Vec2 centre, Vec2 size,
                        GameObject* parent = nullptr) {
        GameObject& go =
            engine.CreateGameObject(name, parent ? &parent->transform() : &canvas->transform());
        auto* rt = go.AddComponent<RectTransform>();
        rt->anchoredPosition = centre;
        rt->sizeDelta = size;
        return go;
    }
    Image* ImageAt(const std::string& name, Vec2 centre, Vec2 size, GameObject* parent = nullptr) {
        return Element(name, centre, size, parent).AddComponent<Image>();
    }
    /// A button with an image; counts its clicks in `clicks[name]`.
    Button* ButtonAt(const std::string& name, Vec2 centre, Vec2 size,
                     GameObject* parent = nullptr) {
        Image* img = ImageAt(name, centre, size, parent);
        auto* b = img->gameObject().AddComponent<Button>();
        b->onClick.AddListener([this, name] { log.push_back("click " + name); });
        return b;
    }

    // Pointer frames (screen pixels).
    void Down(Vec2 p, int id = 0) { Frame(p, true, id); }
    void Hold(Vec2 p, int id = 0) { Frame(p, true, id); }
    void Up(Vec2 p, int id = 0) { Frame(p, false, id); }
    void Tap(Vec2 p) {
        Down(p);
        Up(p);
    }
    void Frame(Vec2 p, bool held, int id = 0) {
        Pointer& ptr = events.input().Get(id);
        ptr.position = p;
        ptr.held = held;
        engine.Step(kDt);
    }

    Engine engine;
    EventSystem events;
    Canvas* canvas = nullptr;
    std::vector<std::string> log;

  private:
    Vec2 savedScreen_;
};

}  // namespace hw::test
