/*
 * Runs transform tweens through a real engine, so that frame order, parenting, object destruction
 * and the active flag all take part. The fixture registers a tween system in the animation phase
 * and steps the engine in fixed eighths of a second. Each test starts tweens, steps a counted
 * number of frames and compares the transform with the value due at that time.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/tween/TweenSystem.h"

namespace {

using hw::Ease;
using hw::Engine;
using hw::GameObject;
using hw::Handle;
using hw::RotateMode;
using hw::Transform;
using hw::TweenHandle;
using hw::Vec3;

// Starts one tween from its first Update, as game components do.
struct Mover : hw::ComponentT<Mover> {
    // Must be set before the first step, because Start dereferences it.
    hw::TweenSystem* tweens = nullptr;
    TweenHandle tween;
    int completions = 0;
    void Start() override {
        tween = tweens->TweenLocalPosition(Handle<Transform>(&transform()), {4, 0, 0}, 0.5f)
                    .SetEase(Ease::Linear)
                    .OnComplete([this] { ++completions; });
    }
};

class TransformTweensTest : public ::testing::Test {
  protected:
    TransformTweensTest() {
        // 0.125 is exact in binary, so positions can be compared with ==. The 0 passed to Step
        // does not matter, since the fixed step sets the frame time.
        engine.clock().SetFixedStep(true, 0.125f);
        engine.AddSystem(hw::FramePhase::Animation, &tweens);
    }
    // Members are destroyed in reverse order, so tweens dies before engine. Unregistering first
    // keeps the engine from holding a pointer to a dead system.
    ~TransformTweensTest() override { engine.RemoveSystem(&tweens); }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) engine.Step(0);
    }
    static Handle<Transform> H(GameObject& go) { return Handle<Transform>(&go.transform()); }

    Engine engine;
    // Has to stay below engine, whose clock it takes at construction.
    hw::TweenSystem tweens{engine.clock()};
};

TEST_F(TransformTweensTest, TweenStartedInUpdateRunsFromTheNextFrameAndCompletes) {
    GameObject& go = engine.CreateGameObject("mover");
    Mover* m = go.AddComponent<Mover>();
    m->tweens = &tweens;
    Steps(1);  // Start runs; the animation phase of this frame holds the start value
    EXPECT_EQ(go.transform().localPosition(), Vec3(0, 0, 0));
    // Two steps are 0.25 s of the 0.5 s tween, so a linear move to 4 stands at 2.
    Steps(2);
    EXPECT_EQ(go.transform().localPosition(), Vec3(2, 0, 0));
    Steps(2);
    EXPECT_EQ(go.transform().localPosition(), Vec3(4, 0, 0));
    EXPECT_EQ(m->completions, 1);
    EXPECT_FALSE(m->tween.IsActive());
}

TEST_F(TransformTweensTest, PositionScaleAndRotationReachTheirTargets) {
    GameObject& parent = engine.CreateGameObject("parent");
    parent.transform().SetLocalPosition({10, 0, 0});
    GameObject& child = engine.CreateGameObject("child", &parent.transform());
    tweens.TweenPosition(H(child), {0, 5, 0}, 0.25f);  // world: local becomes (-10, 5)
    // OutBack overshoots on the way, yet the last frame must land exactly on the target.
    tweens.TweenScale(H(child), {2, 3, 1}, 0.25f).SetEase(Ease::OutBack);
    GameObject& dial = engine.CreateGameObject("dial");
    tweens.TweenLocalRotation(H(dial), {0, 0, 270}, 0.25f, RotateMode::Fast);
    Steps(2);
    EXPECT_EQ(child.transform().localScale(), Vec3(2, 3, 1));
    // The short way to 270 runs through negative angles, but the finished tween leaves the number
    // that was asked for.
    EXPECT_EQ(dial.transform().localEulerAngles(), Vec3(0, 0, 270));
    EXPECT_EQ(child.transform().localPosition(), Vec3(-10, 5, 0));
    Vec3 world = child.transform().position();
    EXPECT_NEAR(world.x, 0, 1e-4f);
    EXPECT_NEAR(world.y, 5, 1e-4f);
}

TEST_F(TransformTweensTest, FastRotationTurnsTheShortWay) {
    GameObject& go = engine.CreateGameObject("dial");
    go.transform().SetLocalEulerAngles({0, 0, 0});
    tweens.TweenLocalRotation(H(go), {0, 0, 270}, 0.25f, RotateMode::Fast).SetEase(Ease::Linear);
    Steps(1);
    // One of two steps is half of the -90 turn. The angle is kept as -45 and not wrapped to 315.
    EXPECT_FLOAT_EQ(go.transform().localEulerAngles().z, -45);  // through -90, not +270
}

TEST_F(TransformTweensTest, PunchRotationEndsOnTheStartAngle) {
    GameObject& go = engine.CreateGameObject("bell");
    go.transform().SetLocalEulerAngles({0, 0, 15});
    int completions = 0;
    tweens.PunchRotation(H(go), {0, 0, 30}, 0.5f, 6, 0.5f).OnComplete([&] { ++completions; });
    Steps(1);
    EXPECT_NE(go.transform().localEulerAngles().z, 15);
    // With the first step this makes 0.5 s, the full punch, and the angle must then match exactly,
    // with no leftover swing.
    Steps(3);
    EXPECT_EQ(go.transform().localEulerAngles(), Vec3(0, 0, 15));
    EXPECT_EQ(completions, 1);
}

TEST_F(TransformTweensTest, DestroyedObjectEndsItsTweensQuietly) {
    GameObject& go = engine.CreateGameObject("doomed");
    int completions = 0;
    TweenHandle h = tweens.TweenScale(H(go), {3, 3, 3}, 0.5f).OnComplete([&] { ++completions; });
    Steps(1);
    engine.Destroy(go);
    // Seven steps in total are 0.875 s, well past the 0.5 s duration, so a completion that was
    // merely late would show up.
    Steps(6);
    EXPECT_FALSE(h.IsActive());
    EXPECT_EQ(completions, 0);
}

TEST_F(TransformTweensTest, InactiveObjectKeepsRunning) {
    GameObject& go = engine.CreateGameObject("hidden");
    int completions = 0;
    tweens.TweenLocalPosition(H(go), {1, 1, 0}, 0.25f).OnComplete([&] { ++completions; });
    // Tweens are advanced by the system and not by the object, so deactivating the target does not
    // pause them.
    go.SetActive(false);
    Steps(2);
    EXPECT_EQ(go.transform().localPosition(), Vec3(1, 1, 0));
    EXPECT_EQ(completions, 1);
}

}  // namespace
