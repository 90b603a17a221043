/*
 * Checks the engine's time base: how the clock scales, clamps and counts, which bounds the seeded
 * random source keeps, and how delayed calls follow game time. The clock test feeds a Clock by
 * hand. The scheduled-call tests each build a local Engine, switch its clock to a fixed step and
 * advance it with Step(0), so the frame in which a call falls due can be worked out beforehand.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "TestComponents.h"
#include "engine/core/Engine.h"

namespace hw::test {
namespace {

TEST(Clock, ScalesClampsAndCounts) {
    Clock c;
    c.Advance(0.02f);
    c.SetTimeScale(0.5f);
    c.Advance(0.02f);
    c.SetTimeScale(0);
    c.Advance(5.0f);  // clamped to 0.1 of real time, none of it game time
    // Frames count even at time scale 0. Game time is 0.02 + 0.02 * 0.5 + 0 = 0.03, while real
    // time is 0.02 + 0.02 + 0.1 = 0.14.
    EXPECT_EQ(c.frameCount(), 3u);
    EXPECT_NEAR(c.time(), 0.03f, 1e-6);
    EXPECT_NEAR(c.unscaledTime(), 0.14f, 1e-6);
    EXPECT_FLOAT_EQ(c.deltaTime(), 0);
    EXPECT_FLOAT_EQ(c.unscaledDeltaTime(), Clock::kMaxRealDt);
    c.SetFixedStep(true);
    c.SetTimeScale(1);
    c.Advance(0.5f);  // ignored in fixed-step mode
    EXPECT_FLOAT_EQ(c.unscaledDeltaTime(), 1.0f / 60.0f);
    // The argument is negative infinity; the fixed step must still come out as 1/60.
    c.Advance(-1.0f / 0.0f);
    EXPECT_FLOAT_EQ(c.deltaTime(), 1.0f / 60.0f);
}

TEST(Random, SeededRangesAndShuffle) {
    Random a(42), b(42);
    for (int i = 0; i < 100; ++i) ASSERT_EQ(a.NextU32(), b.NextU32());
    Random r(7);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        float f = r.Range(-1.0f, 1.0f);
        ASSERT_GE(f, -1.0f);
        ASSERT_LE(f, 1.0f);
        float v = r.Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        int n = r.Range(3, 6);
        ASSERT_GE(n, 3);
        ASSERT_LT(n, 6);
        seen.insert(n);
    }
    // The int range excludes its upper bound, so 6 must not appear, while the float checks accept
    // theirs. An empty or reversed int range returns its first argument.
    EXPECT_EQ(seen, (std::set<int>{3, 4, 5}));
    EXPECT_EQ(r.Range(4, 4), 4);
    EXPECT_EQ(r.Range(9, 2), 9);
    std::vector<int> v{1, 2, 3, 4, 5, 6, 7, 8};
    r.Shuffle(v);
    std::vector<int> sorted = v;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
}

class Caller : public ComponentT<Caller> {
  public:
    void Ping() { ++pings; }
    int pings = 0;
};

TEST(ScheduledCalls, RunOnTheGameClockAndStopWithTheOwner) {
    struct Case {
        float timeScale;
        int expectedFrame;  // frame in which a 0.1 s call runs; -1: not within 30 frames
    } cases[] = {{1.0f, 7}, {0.5f, 13}, {0.0f, -1}};
    for (const Case& c : cases) {
        Engine engine;
        engine.clock().SetFixedStep(true, 1.0f / 60.0f);
        auto* caller = engine.CreateGameObject("c").AddComponent<Caller>();
        // Frame 1 runs before the scale changes, so game time is 1/60 when the call is made. At
        // scale 1, 0.1 s takes 6 more frames (frame 7); at 0.5 each frame adds 1/120 s, so it
        // takes 12 (frame 13).
        engine.Step(0);
        engine.clock().SetTimeScale(c.timeScale);
        int ranAt = -1;
        caller->Invoke([&] { ranAt = static_cast<int>(engine.clock().frameCount()); }, 0.1f);
        for (int f = 0; f < 30; ++f) engine.Step(0);
        EXPECT_EQ(ranAt, c.expectedFrame) << "timeScale " << c.timeScale;
    }
}

TEST(ScheduledCalls, InactiveOwnerStillCalledDestroyedOwnerNot) {
    Engine engine;
    engine.clock().SetFixedStep(true);
    auto* a = engine.CreateGameObject("a").AddComponent<Caller>();
    auto* b = engine.CreateGameObject("b").AddComponent<Caller>();
    a->Invoke(&Caller::Ping, 0.05f);
    b->Invoke(&Caller::Ping, 0.05f);
    // A second call on the same owner shows that cancelling by id removes just that call: one ping
    // must remain for a.
    ScheduledCallId cancelled = a->Invoke(&Caller::Ping, 0.05f);
    a->CancelInvoke(cancelled);
    a->gameObject().SetActive(false);
    engine.Destroy(b->gameObject());
    EXPECT_TRUE(a->IsInvoking());
    for (int f = 0; f < 10; ++f) engine.Step(0);
    EXPECT_EQ(a->pings, 1);
    EXPECT_FALSE(a->IsInvoking());
    EXPECT_EQ(engine.scheduledCalls().pendingCount(), 0u);
}

TEST(ScheduledCalls, RepeatingAndScheduledFromACallWaitsAFrame) {
    Engine engine;
    engine.clock().SetFixedStep(true, 0.1f);
    auto* a = engine.CreateGameObject("a").AddComponent<Caller>();
    a->InvokeRepeating(&Caller::Ping, 0.1f, 0.2f);
    int chained = 0;
    // A delay of 0 still goes through the queue. The inner call is made while calls are being run
    // and must wait for the next frame, or a call that reschedules itself with 0 would never let
    // the frame go on.
    a->Invoke([&] { a->Invoke([&] { ++chained; }, 0); }, 0);
    engine.Step(0);  // t=0.1: repeating call #1, first of the chain
    EXPECT_EQ(a->pings, 1);
    EXPECT_EQ(chained, 0);
    engine.Step(0);  // t=0.2: chained call
    EXPECT_EQ(chained, 1);
    engine.Step(0);  // t=0.3: repeating #2
    EXPECT_EQ(a->pings, 2);
    // Without an id the cancel covers the owner's repeating call, which would otherwise run again
    // at t=0.5 and t=0.7.
    a->CancelInvoke();
    for (int f = 0; f < 5; ++f) engine.Step(0);
    EXPECT_EQ(a->pings, 2);
}

}  // namespace
}  // namespace hw::test
