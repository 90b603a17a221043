// One walker's step: the death tests in their order (traps, other walkers, swept probes), the
// one-sound rule of a collision, and mirroring.

#include <gtest/gtest.h>

#include "game/gameplay/GameplayFixture.h"

using namespace gameplay_test;

using WalkerStep = GameplayFixture;

namespace {

EffectSkeleton* LastHitEffect(TestPlayContext& gp) {
    HitPool* pool = gp.hitPool.Get();
    for (auto it = pool->pool.rbegin(); it != pool->pool.rend(); ++it)
        if (EffectSkeleton* e = it->Get(); e != nullptr && e->gameObject().activeSelf()) return e;
    return nullptr;
}

}  // namespace

TEST_F(WalkerStep, PlacementResetsAReusedWalker) {
    Walker* w = Spawn(EColor::pink, {1, 2}, 0.5f);
    EXPECT_TRUE(w->gameObject().activeInHierarchy());
    EXPECT_EQ(w->centerTrfm->parent(), &w->transform());  // the copy's own pivot
    EXPECT_EQ(w->oldPos, (hw::Vec2{1, 2}));
    EXPECT_EQ(w->currentBoxSize, (hw::Vec2{0.5f, 0.6f}));
    EXPECT_FLOAT_EQ(w->rayRadius, 0.2f);
    EXPECT_EQ(uint32_t(w->trapLM), uint32_t(data->trapLM));
    // Without the top-down look the body sits on the feet.
    EXPECT_EQ(w->bodyCollider->offset(), (hw::Vec2{0, 0.25f}));
    w->Disable();
    Walker* again = gp->GetWalker(EColor::pink);
    EXPECT_EQ(again, w);  // the inactive walker of that colour is reused
    EXPECT_NE(gp->GetWalker(EColor::blue), w);
    again->SetData(1, {0, 0});
    EXPECT_FALSE(again->pepsi);
}

TEST_F(WalkerStep, ThinTrapCrossedWithinOneFrameKillsAtTheContactPoint) {
    // A thin edge between the old and the new place: neither box touches it, only the sweep.
    hw::GameObject& trap = engine.CreateGameObject("edge");
    trap.SetLayer(kTrapLayer);
    std::vector<hw::Vec2> pts{{-1, 1.5f}, {1, 1.5f}};
    trap.AddComponent<hw::EdgeCollider2D>()->SetPoints(pts);

    Walker* w = Spawn(EColor::blue, {0, 0});
    w->SetPos({0, 3});
    EXPECT_TRUE(w->pepsi);
    EXPECT_FALSE(w->gameObject().activeSelf());
    EXPECT_EQ(w->lastDeathSfx, 1);
    EffectSkeleton* fx = LastHitEffect(*gp);
    ASSERT_NE(fx, nullptr);
    EXPECT_NEAR(fx->transform().position().y, 1.5f, 1e-3f);
}

TEST_F(WalkerStep, SweptTestsRunOnlyWhenNoOtherWalkerOverlaps) {
    hw::GameObject& trap = engine.CreateGameObject("edge");
    trap.SetLayer(kTrapLayer);
    std::vector<hw::Vec2> pts{{-1, 1.5f}, {1, 1.5f}};
    trap.AddComponent<hw::EdgeCollider2D>()->SetPoints(pts);

    // A walker of the same group in the box ends the tests of this frame.
    Walker* w = Spawn(EColor::blue, {0, 0});
    Spawn(EColor::blue, {0.3f, 0.2f});
    w->SetPos({0, 3});
    EXPECT_FALSE(w->pepsi);
    EXPECT_EQ(w->oldPos, (hw::Vec2{0, 3}));
}

TEST_F(WalkerStep, TrapUnderTheBoxKillsWhereTheWalkerIs) {
    Trap({0, 0.3f}, {0.2f, 0.2f});
    Walker* w = Spawn(EColor::green, {0, 0});
    w->SetPos({0, 0.05f});
    EXPECT_TRUE(w->pepsi);
    EXPECT_EQ(w->lastDeathSfx, 1);
    EXPECT_NEAR(LastHitEffect(*gp)->transform().position().y, 0.05f, 1e-5f);
}

TEST_F(WalkerStep, WalkersOfDifferentGroupsDieTogetherAtTheMidpoint) {
    Walker* a = Spawn(EColor::blue, {0, 0});
    Walker* b = Spawn(EColor::pink, {0.4f, 0.2f});
    a->SetPos({0, 0.1f});
    EXPECT_TRUE(a->pepsi);
    EXPECT_TRUE(b->pepsi);
    // Only the walker that detected the collision sounds (hits); the other is silent.
    EXPECT_EQ(a->lastDeathSfx, 2);
    EXPECT_EQ(b->lastDeathSfx, 0);
    hw::Vec2 mid{0.2f, 0.15f};
    int atMid = 0;
    for (const auto& h : gp->hitPool->pool)
        if (EffectSkeleton* e = h.Get())
            if (hw::Vec2::Distance(Pos2(*e), mid) < 1e-4f) ++atMid;
    EXPECT_EQ(atMid, 2);
}

TEST_F(WalkerStep, SweptProbeFindsAWalkerOfAnotherGroupPassedOver) {
    Walker* a = Spawn(EColor::blue, {0, 0});
    Walker* b = Spawn(EColor::yellow, {0, 2});
    a->SetPos({0, 4});
    EXPECT_TRUE(a->pepsi);
    EXPECT_TRUE(b->pepsi);
    EXPECT_EQ(a->lastDeathSfx, 2);
    EXPECT_EQ(b->lastDeathSfx, 0);
}

TEST_F(WalkerStep, MirrorsOnlyOnClearSidewaysMotion) {
    struct Case {
        hw::Vec2 step;
        float scaleX;  // sign after the step, from facing right
    } cases[] = {{{0, 0.5f}, 1},    {{0, -0.5f}, 1},    {{-0.01f, 0}, -1},
                 {{-0.005f, 0}, 1}, {{0.01f, 0.3f}, 1}, {{-0.02f, 0.3f}, -1}};
    for (const Case& c : cases) {
        Walker* w = Spawn(EColor::blue, {0, 0});
        w->SetPos(c.step);
        EXPECT_EQ(w->transform().localScale().x, c.scaleX) << c.step.x << "," << c.step.y;
        w->Disable();
    }
}

TEST_F(WalkerStep, DeadWalkersIgnoreMoves) {
    Walker* w = Spawn(EColor::blue, {0, 0});
    w->Disable();
    w->SetPos({5, 5});
    EXPECT_EQ(Pos2(*w), (hw::Vec2{0, 0}));
}
