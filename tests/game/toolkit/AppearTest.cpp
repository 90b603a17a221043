// Appear and close sequences of screen elements and world objects: their timing on unscaled
// time (the game clock is paused in most cases, as it is behind a popup), and ClosePanel
// waiting for the longest close on the game clock.

#include <gtest/gtest.h>

#include <vector>

#include "AnimFixture.h"
#include "engine/render/SpriteRenderer.h"
#include "game/toolkit/ClosePanel.h"
#include "game/toolkit/ObjectAppear.h"
#include "game/toolkit/UIAppear.h"

namespace toolkit_test {
namespace {

AppearAnim Anim(EAppearType type, hw::Vec3 start, hw::Ease ease = hw::Ease::Linear) {
    AppearAnim a;
    a.appearType = type;
    a.startValue = start;
    a.ease = ease;
    a.closeEase = hw::Ease::Linear;
    return a;
}

struct AppearTest : AnimFixture {
    UIAppear* Element(std::vector<AppearAnim> anims, bool fading = false) {
        hw::GameObject& go = Hidden("element");
        UIAppear* ui = go.AddComponent<UIAppear>();
        ui->anims = std::move(anims);
        ui->fading = fading;
        ui->onStartEvt.AddListener([this] { ++started; });
        ui->onFinishEvt.AddListener([this] { ++finished; });
        return ui;
    }
    int started = 0, finished = 0;
};

TEST_F(AppearTest, DefaultScaleAppearsOnUnscaledTimeWhileGameIsPaused) {
    engine.clock().SetTimeScale(0);
    UIAppear* ui = Element({Anim(EAppearType::scale, {0, 0, 1})});
    ui->gameObject().SetActive(true);
    // No delay and no fading: opacity 0 then 1 within the same call, scale at its start.
    EXPECT_EQ(ui->opacity(), 1.0f);
    EXPECT_EQ(ui->transform().localScale().x, 0.0f);
    EXPECT_EQ(started, 1);

    Frames(16);
    EXPECT_NEAR(ui->transform().localScale().x, 0.5f, 1e-5f) << "linear, half way at 0.25 s";
    Frames(15);
    EXPECT_EQ(finished, 0) << "one frame before 0.5 s";
    Frames(1);
    EXPECT_EQ(finished, 1) << "onFinishEvt 0.5 s after show";
    hw::Vec3 s = ui->transform().localScale();
    EXPECT_FLOAT_EQ(s.x, 1);
    EXPECT_FLOAT_EQ(s.y, 1);
    EXPECT_FLOAT_EQ(s.z, 1);
}

TEST_F(AppearTest, FadingReachesFullOpacityAtHalfTheDuration) {
    engine.clock().SetTimeScale(0);
    UIAppear* ui = Element({}, /*fading=*/true);
    ui->gameObject().SetActive(true);
    EXPECT_EQ(ui->opacity(), 0.0f);
    Frames(8);
    EXPECT_NEAR(ui->opacity(), 0.5f, 1e-5f);
    Frames(8);
    EXPECT_FLOAT_EQ(ui->opacity(), 1.0f) << "full at 0.25 s";
    EXPECT_EQ(finished, 0);
    Frames(16);
    EXPECT_EQ(finished, 1) << "finish still at 0.5 s";
}

TEST_F(AppearTest, DelayHoldsStartStateThenStartsTweens) {
    UIAppear* ui = Element({Anim(EAppearType::rotate, {0, 0, 90})});
    ui->appearDelay = 0.25f;
    ui->gameObject().SetActive(true);
    EXPECT_EQ(started, 0);
    EXPECT_EQ(ui->opacity(), 0.0f);
    Frames(16);
    EXPECT_EQ(started, 1);
    EXPECT_FLOAT_EQ(ui->transform().localEulerAngles().z, 90);
    Frames(32);
    EXPECT_EQ(finished, 1);
    EXPECT_NEAR(ui->transform().localEulerAngles().z, 0, 1e-4f);
}

TEST_F(AppearTest, MoveCloseAndReshowStartsFromTwiceTheOffset) {
    UIAppear* ui = Element({Anim(EAppearType::move, {100, 0, 0})});
    ui->closeDuration = 0.25f;
    ui->gameObject().SetActive(true);
    EXPECT_FLOAT_EQ(ui->transform().localPosition().x, 100) << "start: origin + offset";
    Frames(32);
    EXPECT_NEAR(ui->transform().localPosition().x, 0, 1e-4f);

    int closed = 0;
    ui->Close([&] { ++closed; });
    Frames(16);
    EXPECT_EQ(closed, 1);
    EXPECT_NEAR(ui->transform().localPosition().x, 100, 1e-4f) << "closed: origin + offset";
    EXPECT_EQ(ui->opacity(), 0.0f);
    EXPECT_TRUE(ui->gameObject().activeSelf()) << "not disabled";

    ui->gameObject().SetActive(false);
    ui->gameObject().SetActive(true);
    EXPECT_NEAR(ui->transform().localPosition().x, 200, 1e-4f);
    Frames(32);
    EXPECT_NEAR(ui->transform().localPosition().x, 0, 1e-4f);
}

TEST_F(AppearTest, CloseWithoutDurationHidesAndCallsBackAtOnce) {
    UIAppear* ui = Element({}, /*fading=*/true);
    ui->gameObject().SetActive(true);
    Frames(40);
    int closed = 0;
    ui->Close([&] { ++closed; }, /*disable=*/true);
    EXPECT_EQ(closed, 1) << "same frame";
    EXPECT_FALSE(ui->gameObject().activeSelf());
    EXPECT_EQ(ui->opacity(), 0.0f);

    ui->Close([&] { ++closed; }, true);
    EXPECT_EQ(closed, 1) << "an inactive element ignores Close and never calls back";
}

TEST_F(AppearTest, AppearOnHiddenElementRunsOneSequenceWithTheCallback) {
    UIAppear* ui = Element({Anim(EAppearType::move, {0, -50, 0})});
    int called = 0;
    ui->Appear([&] { ++called; }, 0.25f);
    EXPECT_TRUE(ui->gameObject().activeInHierarchy());
    EXPECT_FLOAT_EQ(ui->transform().localPosition().y, -50) << "offset applied once";
    EXPECT_EQ(started, 1);
    Frames(32);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(called, 0);
    Frames(16);
    EXPECT_EQ(called, 1) << "callback 0.25 s after the finish";
    Frames(64);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(called, 1);
}

TEST_F(AppearTest, HidingStopsTweensWhereTheyStand) {
    UIAppear* ui = Element({Anim(EAppearType::scale, {0, 0, 1})});
    ui->gameObject().SetActive(true);
    Frames(16);
    ui->gameObject().SetActive(false);
    Frames(32);
    EXPECT_NEAR(ui->transform().localScale().x, 0.5f, 1e-5f);
    EXPECT_EQ(finished, 0);
}

TEST_F(AppearTest, NegativeDurationsCountAsZero) {
    UIAppear* ui = Element({Anim(EAppearType::scale, {0, 0, 1})}, true);
    ui->duration = -1;
    ui->closeDuration = -2;
    ui->gameObject().SetActive(true);
    EXPECT_EQ(ui->duration, 0.0f);
    EXPECT_EQ(ui->closeDuration, 0.0f);
    EXPECT_EQ(ui->opacity(), 1.0f);
    EXPECT_EQ(finished, 1);
    Frames(2);
    EXPECT_FLOAT_EQ(ui->transform().localScale().x, 1);
}

// With no tween service installed the appear components still end where their animations
// would: an element or object shown is fully in at once, a closed one fully out.
TEST_F(AppearTest, WithoutTweenServiceElementsAndObjectsLandOnTheirEndStates) {
    Services::tweens = nullptr;
    AppearAnim turn = Anim(EAppearType::rotate, {0, 0, 90});
    turn.rotateMode = hw::RotateMode::LocalAxisAdd;
    UIAppear* ui = Element({Anim(EAppearType::scale, {0, 0, 1}), turn,
                            Anim(EAppearType::move, {100, 0, 0})});
    ui->closeDuration = 0.25f;
    ui->gameObject().SetActive(true);
    EXPECT_EQ(ui->transform().localScale(), hw::Vec3(1, 1, 1));
    EXPECT_EQ(ui->transform().localEulerAngles().z, 0) << "upright, whatever the turn mode";
    EXPECT_EQ(ui->transform().localPosition().x, 0);
    Frames(32);
    EXPECT_EQ(finished, 1) << "the events keep their timing";
    int closed = 0;
    ui->Close([&] { ++closed; });
    EXPECT_EQ(ui->transform().localScale().x, 0);
    EXPECT_FLOAT_EQ(ui->transform().localEulerAngles().z, 90);
    EXPECT_EQ(ui->transform().localPosition().x, 100);
    Frames(16);
    EXPECT_EQ(closed, 1);

    hw::GameObject& go = Hidden("coin");
    auto* sr = go.AddComponent<hw::SpriteRenderer>();
    sr->color.a = 0.75f;
    auto* oa = go.AddComponent<ObjectAppear>();
    oa->fading = true;
    oa->scaleTarget = {2, 2, 1};
    oa->anims = {Anim(EAppearType::scale, {0, 0, 1}), Anim(EAppearType::rotate, {0, 0, 45}),
                 Anim(EAppearType::move, {5, 0, 0})};
    int appeared = 0;
    go.SetActive(true);
    oa->Appear([&] { ++appeared; });
    EXPECT_EQ(sr->color.a, 0.75f);
    EXPECT_EQ(go.transform().localScale(), hw::Vec3(2, 2, 1));
    EXPECT_EQ(go.transform().localEulerAngles().z, 0);
    EXPECT_EQ(go.transform().localPosition().x, 0);
    Frames(40);
    EXPECT_EQ(appeared, 1);
}

struct ClosePanelTest : AnimFixture {
    ClosePanelTest() {
        screen = &Hidden("screen");
        panel = screen->AddComponent<ClosePanel>();
        for (float d : {0.2f, 0.4f, 0.3f}) {
            hw::GameObject& e = engine.CreateGameObject("e", &screen->transform());
            UIAppear* ui = e.AddComponent<UIAppear>();
            ui->closeDuration = d;
            panel->UpdateUIAppear(ui);
        }
        panel->UpdateUIAppear(panel->uIAppears[0].Get());  // already listed: no duplicate
        panel->onOpenEvt.AddListener([this] { events.push_back("open"); });
        panel->onStartCloseEvt.AddListener([this] { events.push_back("start"); });
        panel->onCloseEvt.AddListener([this] { events.push_back("close"); });
    }
    hw::GameObject* screen;
    ClosePanel* panel;
    std::vector<std::string> events;
};

TEST_F(ClosePanelTest, HidesAfterTheLongestCloseOnTheGameClock) {
    ASSERT_EQ(panel->uIAppears.size(), 3u);
    screen->SetActive(true);
    Frames(40);
    int finished = 0;
    panel->Close([&] { ++finished; });
    EXPECT_EQ(events, (std::vector<std::string>{"open", "start"}));
    Frames(25);  // 0.390625 s
    EXPECT_TRUE(screen->activeSelf());
    Frames(1);  // 0.40625 s: the 0.4 s wait is over
    EXPECT_FALSE(screen->activeSelf());
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(events, (std::vector<std::string>{"open", "start", "close"}));
}

TEST_F(ClosePanelTest, PausedGameClockNeverHides) {
    screen->SetActive(true);
    engine.clock().SetTimeScale(0);
    panel->Close({});
    Frames(200);
    EXPECT_TRUE(screen->activeSelf());
}

TEST_F(ClosePanelTest, HiddenScreenCallsBackAtOnceWithoutEvents) {
    int finished = 0;
    panel->Close([&] { ++finished; });
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(events.empty());
    panel->_close();
    Frames(40);
    EXPECT_TRUE(events.empty());
}

TEST_F(ClosePanelTest, IgnoreMainEventsAndActiveAll) {
    panel->uIAppears[1]->gameObject().SetActive(false);
    panel->ActiveAll();
    EXPECT_TRUE(screen->activeSelf());
    EXPECT_TRUE(panel->uIAppears[1]->gameObject().activeSelf());
    events.clear();
    panel->Close({}, /*ignoreMainEvt=*/true);
    Frames(30);
    EXPECT_FALSE(screen->activeSelf());
    EXPECT_TRUE(events.empty());
    panel->UpdateUIAppear(panel->uIAppears[1].Get(), false);
    EXPECT_EQ(panel->uIAppears.size(), 2u);
}

TEST_F(AnimFixture, ObjectAppearRandomDelayStaysWithinBound) {
    hw::GameObject& go = Hidden("coin");
    auto* sr = go.AddComponent<hw::SpriteRenderer>();
    sr->color.a = 0.8f;
    auto* oa = go.AddComponent<ObjectAppear>();
    oa->appearDelay = 1;
    oa->randomDelay = true;
    oa->fading = true;
    oa->scaleTarget = {2, 2, 1};
    AppearAnim a;
    a.startValue = {0, 0, 1};
    a.ease = hw::Ease::Linear;
    oa->anims = {a};
    double shownAt = 0, startedAt = -1;
    oa->onStartEvt.AddListener([&] { startedAt = engine.clock().unscaledTimeAsDouble(); });
    std::vector<double> delays;
    for (int i = 0; i < 12; ++i) {
        startedAt = -1;
        go.SetActive(false);
        shownAt = engine.clock().unscaledTimeAsDouble();
        go.SetActive(true);
        EXPECT_EQ(sr->color.a, 0) << "fade starts from transparent";
        Frames(70);
        ASSERT_GE(startedAt, 0) << "appearance " << i << " never started";
        delays.push_back(startedAt - shownAt);
        EXPECT_GE(delays.back(), 0);
        EXPECT_LE(delays.back(), 1 + kStep);
    }
    EXPECT_NE(delays.front(), delays.back()) << "the delay is drawn anew each time";
    Frames(40);
    EXPECT_NEAR(go.transform().localScale().x, 2, 1e-4f) << "tweens to scaleTarget";
    EXPECT_NEAR(sr->color.a, 0.8f, 1e-4f) << "fades back to the recorded opacity";
}

}  // namespace
}  // namespace toolkit_test
