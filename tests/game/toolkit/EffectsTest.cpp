// Looping and transition effects, button base and joystick, stepped frame by frame.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "AnimFixture.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/toolkit/AutoDestroy.h"
#include "game/toolkit/ChangeSceneEffect.h"
#include "game/toolkit/HideUI.h"
#include "game/toolkit/JellyEffect.h"
#include "game/toolkit/LoopAnim.h"
#include "game/toolkit/RotateUI.h"
#include "game/toolkit/ScrollTex.h"
#include "game/toolkit/UIAppear.h"
#include "game/toolkit/VButton.h"
#include "game/toolkit/VJoystick.h"

namespace toolkit_test {
namespace {

TEST_F(AnimFixture, LoopAnimPulsesWithDefaultTiming) {
    hw::GameObject& go = Hidden("icon");
    LoopAnim* loop = go.AddComponent<LoopAnim>();
    loop->loopY = false;
    go.SetActive(true);
    std::vector<hw::Vec3> scale{go.transform().localScale()};  // scale[i]: after frame i
    for (int i = 0; i < 100; ++i) {
        Frames(1);
        scale.push_back(go.transform().localScale());
    }
    // 0.3 s rest ends in frame 20 (19.2 frames); the grow tween starts there and takes 16
    // frames; the completion is seen one frame later and the 0.38 s shrink takes 25 frames.
    for (int i = 0; i <= 20; ++i) EXPECT_FLOAT_EQ(scale[i].x, 1) << "frame " << i;
    EXPECT_NEAR(scale[28].x, 1.05f, 1e-4f);
    EXPECT_NEAR(scale[36].x, 1.1f, 1e-5f);
    EXPECT_LT(scale[50].x, 1.1f);
    EXPECT_NEAR(scale[62].x, 1.0f, 1e-5f);
    EXPECT_NEAR(scale[79].x, 1.1f, 1e-5f) << "second cycle";
    for (const hw::Vec3& s : scale) EXPECT_FLOAT_EQ(s.y, 1) << "loopY off: y never pulses";

    go.SetActive(false);
    float held = go.transform().localScale().x;
    Frames(10);
    EXPECT_EQ(go.transform().localScale().x, held) << "hidden: stopped where it stands";
}

TEST_F(AnimFixture, LoopAnimWithoutTweenServiceRestsAtItsSizeInsteadOfSpinning) {
    Services::tweens = nullptr;
    hw::GameObject& go = Hidden("icon");
    go.transform().SetLocalScale({2, 2, 1});
    go.AddComponent<LoopAnim>();
    go.SetActive(true);
    go.transform().SetLocalScale({3, 3, 1});
    Frames(60);  // would never return if the loop went on without waiting
    EXPECT_EQ(go.transform().localScale(), hw::Vec3(2, 2, 1)) << "set back after the rest";
}

TEST_F(AnimFixture, LoopAnimWaitsForTheAppearOfItsElement) {
    hw::GameObject& go = Hidden("button");
    auto* appear = go.AddComponent<UIAppear>();
    appear->appearDelay = 0.2f;
    LoopAnim* loop = go.AddComponent<LoopAnim>();
    go.SetActive(true);
    EXPECT_FLOAT_EQ(loop->delay, 0.7f);
}

TEST_F(AnimFixture, JellyEffectIntegratesAndKeepsTheArea) {
    hw::GameObject& go = engine.CreateGameObject("house");
    JellyEffect* jelly = go.AddComponent<JellyEffect>();
    jelly->AddForce(5);
    Frames(1);
    const float dt = kStep;
    EXPECT_FLOAT_EQ(go.transform().localScale().x, 1 + 5 * dt);
    EXPECT_FLOAT_EQ(go.transform().localScale().y, 1 / (1 + 5 * dt));
    EXPECT_FLOAT_EQ(jelly->velocity, 5 - 50 * dt);
    float widest = 0;
    for (int i = 0; i < 64 * 4; ++i) {
        Frames(1);
        hw::Vec3 s = go.transform().localScale();
        EXPECT_NEAR(s.x * s.y, 1, 1e-5f);
        widest = std::max(widest, s.x);
    }
    EXPECT_GT(widest, 1.05f);
    EXPECT_NEAR(go.transform().localScale().x, 1, 1e-3f) << "damped back to rest";
}

TEST_F(AnimFixture, JellyEffectDirectionIsKeptToASign) {
    struct Case {
        int authored, expected;
    };
    for (Case c : {Case{1, 1}, Case{-1, -1}, Case{3, 1}, Case{-7, -1}, Case{0, 1}}) {
        hw::GameObject& go = Hidden("j");
        JellyEffect* jelly = go.AddComponent<JellyEffect>();
        jelly->initDirX = c.authored;
        go.SetActive(true);
        EXPECT_EQ(jelly->initDirX, c.expected) << "authored " << c.authored;
        jelly->AddForce(2);
        EXPECT_EQ(jelly->velocity, 2.0f * c.expected);
    }
}

TEST_F(AnimFixture, RotateUIStaysWithinOneTurn) {
    engine.clock().SetFixedStep(true, 1.0f / 60.0f);
    hw::GameObject& go = engine.CreateGameObject("spinner");
    RotateUI* spin = go.AddComponent<RotateUI>();
    for (int i = 0; i < 72; ++i) engine.Step(0);
    EXPECT_NEAR(spin->angles.z, -180, 1e-2f) << "half a clockwise turn in 1.2 s";
    EXPECT_NEAR(go.transform().rotationZ(), spin->angles.z, 1e-4f);
    for (int i = 0; i < 600; ++i) {
        engine.Step(0);
        ASSERT_GT(spin->angles.z, -360.0f);
        ASSERT_LE(spin->angles.z, 0.0f);
    }
}

TEST_F(AnimFixture, ScrollTexFollowsTheGameClock) {
    hw::GameObject& go = engine.CreateGameObject("bg");
    auto* sr = go.AddComponent<hw::SpriteRenderer>();
    go.AddComponent<ScrollTex>()->scrollY = -1;
    Frames(31);  // game time 0.5 s (one frame ran before)
    EXPECT_FLOAT_EQ(sr->textureOffset.x, 0.25f);
    EXPECT_FLOAT_EQ(sr->textureOffset.y, -0.5f);
}

struct CoverTest : AnimFixture {
    CoverTest() {
        overlay = &Hidden("cover");
        image = overlay->AddComponent<hw::Image>();
        image->color = {0.1f, 0.2f, 0.3f, 0};
        effect = overlay->AddComponent<ChangeSceneEffect>();
        effect->image = image->handle();
    }
    hw::GameObject* overlay;
    hw::Image* image;
    ChangeSceneEffect* effect;
};

TEST_F(CoverTest, CallbackRunsOnceOnTheFrameAfterFullCover) {
    engine.clock().SetTimeScale(0);  // the cover runs on unscaled time
    int calls = 0;
    uint32_t calledIn = 0;
    effect->Play(0.5f, 0.3f, [&] {
        ++calls;
        calledIn = engine.clock().frameCount();
    });
    EXPECT_TRUE(overlay->activeSelf());
    const uint32_t start = engine.clock().frameCount();
    // The first step ran in Play with the frame's time (1/64): full after 31 more frames.
    Frames(30);
    EXPECT_LT(image->color.a, 1);
    Frames(1);
    EXPECT_FLOAT_EQ(image->color.a, 1);
    EXPECT_EQ(calls, 0);
    Frames(1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(calledIn, start + 32);
    EXPECT_LT(image->color.a, 1) << "the fade-out starts in the callback's frame";
    EXPECT_FLOAT_EQ(image->color.r, 0.1f) << "colour kept, only opacity changes";
    Frames(19);
    EXPECT_TRUE(overlay->activeSelf());
    Frames(2);
    EXPECT_FALSE(overlay->activeSelf()) << "clear about 0.3 s later, then inactive";
    EXPECT_EQ(image->color.a, 0);
    EXPECT_EQ(calls, 1);
}

// A second Play while the first cover is under way (fading in, fully covering, fading out)
// runs beside it: each callback runs once, on a fully covered screen, and the overlay hides
// only when both have cleared.
TEST_F(CoverTest, SecondPlayDuringACoverRunsItsCallbackOnceWhenCovered) {
    // The first cover is full after 32 frames and clear 32 frames later.
    for (int startAfter : {10, 31, 33, 40, 60}) {
        SCOPED_TRACE(startAfter);
        int first = 0, second = 0;
        float alphaAtSecond = -1;
        effect->Play(0.5f, 0.5f, [&] { ++first; });
        Frames(startAfter);
        effect->Play(0.5f, 0.3f, [&] {
            ++second;
            alphaAtSecond = image->color.a;
        });
        bool hiddenEarly = false;
        for (int f = 0; f < 120 && overlay->activeSelf(); ++f) {
            Frames(1);
            if (second == 0 && !overlay->activeSelf()) hiddenEarly = true;
        }
        EXPECT_FALSE(hiddenEarly) << "hidden before the second cover was full";
        EXPECT_EQ(first, 1);
        EXPECT_EQ(second, 1);
        EXPECT_FLOAT_EQ(alphaAtSecond, 1) << "the second callback ran on a covered screen";
        EXPECT_FALSE(overlay->activeSelf());
        EXPECT_EQ(image->color.a, 0);
        EXPECT_EQ(effect->coverCount(), 0u);
        Frames(5);
        EXPECT_EQ(first, 1);
        EXPECT_EQ(second, 1);
    }
}

// Hiding the overlay from outside ends its covers; the next Play starts clean.
TEST_F(CoverTest, PlayAfterTheOverlayWasHiddenMidCoverStartsClean) {
    int calls = 0;
    effect->Play(0.5f, 0.5f, [&] { ++calls; });
    Frames(10);
    overlay->SetActive(false);
    overlay->SetActive(true);
    effect->Play(0.1f, 0.1f, [&] { ++calls; });
    Frames(30);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(overlay->activeSelf()) << "no stale cover keeps it shown";
    EXPECT_EQ(image->color.a, 0);
}

TEST_F(CoverTest, NegativeOrZeroDurationsStillEnd) {
    int calls = 0;
    effect->Play(-1, 0, [&] { ++calls; });
    Frames(4);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(overlay->activeSelf());
}

TEST_F(AnimFixture, HideUIFirstClickHidesSecondShows) {
    hw::GameObject& go = engine.CreateGameObject("eye");
    hw::Button* button = go.AddComponent<hw::Button>();
    HideUI* hide = go.AddComponent<HideUI>();
    std::vector<hw::CanvasGroup*> groups;
    for (int i = 0; i < 2; ++i) {
        groups.push_back(engine.CreateGameObject("g").AddComponent<hw::CanvasGroup>());
        hide->cgs.push_back(groups.back()->handle());
    }
    button->Press();
    EXPECT_TRUE(hide->hide);
    for (auto* g : groups) EXPECT_EQ(g->alpha, 0);
    button->Press();
    EXPECT_FALSE(hide->hide);
    for (auto* g : groups) EXPECT_EQ(g->alpha, 1);
}

TEST_F(AnimFixture, AutoDestroyHidesOrDestroysAfterItsDuration) {
    hw::GameObject& a = Hidden("pooled");
    auto* ad = a.AddComponent<AutoDestroy>();
    ad->duration = 0.25f;
    ad->disable = true;
    hw::GameObject& b = Hidden("oneShot");
    b.AddComponent<AutoDestroy>()->duration = 0.25f;
    hw::Handle<hw::GameObject> bh = b.handle();
    a.SetActive(true);
    b.SetActive(true);
    Frames(15);
    EXPECT_TRUE(a.activeSelf());
    EXPECT_TRUE(bh.Get() != nullptr);
    Frames(2);
    EXPECT_FALSE(a.activeSelf());
    EXPECT_FALSE(a.destroyed());
    EXPECT_EQ(bh.Get(), nullptr);
}

class CountingBtn : public hw::ComponentT<CountingBtn, VButton> {
  public:
    int clicks = 0;

  protected:
    void click() override { ++clicks; }
};

class ForgetfulBtn : public hw::ComponentT<ForgetfulBtn, VButton> {
  public:
    int clicks = 0;
    void Awake() override {}  // does not run the base step

  protected:
    void click() override { ++clicks; }
};

TEST_F(AnimFixture, VButtonRoutesClicksOnlyWhenBaseStepRan) {
    hw::GameObject& a = engine.CreateGameObject("a");
    hw::Button* ba = a.AddComponent<hw::Button>();
    CountingBtn* counting = a.AddComponent<CountingBtn>();
    hw::GameObject& b = engine.CreateGameObject("b");
    hw::Button* bb = b.AddComponent<hw::Button>();
    ForgetfulBtn* forgetful = b.AddComponent<ForgetfulBtn>();
    ba->Press();
    bb->Press();
    EXPECT_EQ(counting->clicks, 1);
    EXPECT_EQ(forgetful->clicks, 0);
}

struct JoystickTest : AnimFixture {
    JoystickTest() {
        hw::GameObject& area = Hidden("stick");
        area.AddComponent<hw::RectTransform>()->sizeDelta = {1080, 1920};
        group = area.AddComponent<hw::CanvasGroup>();
        circle =
            engine.CreateGameObject("circle", &area.transform()).AddComponent<hw::RectTransform>();
        knob = engine.CreateGameObject("knob", &area.transform()).AddComponent<hw::RectTransform>();
        stick = area.AddComponent<VJoystick>();
        stick->circle = circle->handle();
        stick->pointer = knob->handle();
        area.SetActive(true);
    }
    hw::Vec2 Pos(hw::RectTransform* rt) { return rt->transform().localPosition().xy(); }

    hw::CanvasGroup* group;
    hw::RectTransform* circle;
    hw::RectTransform* knob;
    VJoystick* stick;
};

TEST_F(JoystickTest, ZonesDirectionsAndBaseDrag) {
    struct Case {
        hw::Vec2 drag;
        float opacity;
        bool looking, moving;
        hw::Vec2 direction;
        float angle;
        hw::Vec2 base;  // relative to the press point
    };
    const Case cases[] = {
        {{3, 0}, 1.0f, false, false, {0, 0}, 0, {0, 0}},         // dead zone: nothing
        {{30, 0}, 0.5f, true, false, {1, 0}, 0, {0, 0}},         // looking
        {{0, -200}, 0.5f, false, true, {0, -1}, -90, {0, -80}},  // moving, base dragged along
        {{-80, 0}, 0.5f, false, true, {-1, 0}, 180, {0, 0}},     // moving, base stays
        {{0, 40}, 0.5f, true, false, {0, 1}, 90, {0, 0}},
    };
    EXPECT_FALSE(knob->gameObject().activeSelf()) << "idle: knob hidden";
    const hw::Vec2 press{100, 200};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "drag (" << c.drag.x << ", " << c.drag.y << ")");
        stick->PressAt(press);
        EXPECT_TRUE(knob->gameObject().activeSelf());
        stick->DragTo(press + c.drag);
        EXPECT_EQ(group->alpha, c.opacity);
        EXPECT_EQ(stick->isLooking(), c.looking);
        EXPECT_EQ(stick->isMoving(), c.moving);
        if (c.opacity < 1) {
            EXPECT_NEAR(stick->direction().x, c.direction.x, 1e-5f);
            EXPECT_NEAR(stick->direction().y, c.direction.y, 1e-5f);
            EXPECT_NEAR(stick->angle(), c.angle, 1e-3f);
        }
        EXPECT_NEAR(Pos(circle).x, press.x + c.base.x, 1e-3f);
        EXPECT_NEAR(Pos(circle).y, press.y + c.base.y, 1e-3f);
        EXPECT_NEAR(Pos(knob).x, press.x + c.drag.x, 1e-3f);
        EXPECT_NEAR(Pos(knob).y, press.y + c.drag.y, 1e-3f);

        hw::Vec2 dir = stick->direction();
        float angle = stick->angle();
        stick->Release();
        EXPECT_EQ(Pos(circle).x, 0);
        EXPECT_EQ(Pos(circle).y, 0);
        EXPECT_EQ(Pos(knob).x, 0);
        EXPECT_EQ(Pos(knob).y, 0);
        EXPECT_FALSE(knob->gameObject().activeSelf());
        EXPECT_EQ(group->alpha, 1);
        EXPECT_FALSE(stick->isLooking() || stick->isMoving());
        EXPECT_EQ(stick->direction().x, dir.x) << "direction kept after release";
        EXPECT_EQ(stick->angle(), angle);
    }
}

TEST_F(JoystickTest, HidingReleases) {
    stick->PressAt({0, 0});
    stick->DragTo({0, 100});
    ASSERT_TRUE(stick->isMoving());
    stick->Hide(true);
    EXPECT_FALSE(stick->gameObject().activeSelf());
    EXPECT_FALSE(stick->isMoving());
    EXPECT_EQ(group->alpha, 1);
    stick->Hide(false);
    EXPECT_TRUE(stick->gameObject().activeSelf());
}

TEST_F(AnimFixture, JoystickReadsScreenPointsThroughTheCanvas) {
    const hw::Vec2 savedScreen = hw::Camera::ScreenSize();
    hw::Camera::SetScreenSize({1080, 1920});
    hw::GameObject& canvas = engine.CreateGameObject("Canvas");
    canvas.AddComponent<hw::Canvas>();
    hw::GameObject& area = Hidden("stick", &canvas.transform());
    area.AddComponent<hw::RectTransform>()->sizeDelta = {1080, 1920};
    auto* knob =
        engine.CreateGameObject("knob", &area.transform()).AddComponent<hw::RectTransform>();
    auto* stick = area.AddComponent<VJoystick>();
    stick->pointer = knob->handle();
    area.SetActive(true);

    hw::PointerEventData e;
    e.position = {540, 960};  // screen centre, y down
    stick->OnPointerDown(e);
    EXPECT_NEAR(stick->circlePos.x, 0, 1e-3f);
    EXPECT_NEAR(stick->circlePos.y, 0, 1e-3f);
    e.position = {540, 1160};  // 200 px lower on screen
    stick->OnDrag(e);
    EXPECT_NEAR(stick->angle(), -90, 1e-3f);
    EXPECT_TRUE(stick->isMoving());
    EXPECT_NEAR(stick->circlePos.y, -80, 1e-3f);
    stick->OnPointerUp(e);
    EXPECT_FALSE(knob->gameObject().activeSelf());
    hw::Camera::SetScreenSize(savedScreen);
}

}  // namespace
}  // namespace toolkit_test
