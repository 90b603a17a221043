#include "engine/tween/TweenSystem.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using hw::Ease;
using hw::RotateMode;
using hw::TweenHandle;
using hw::TweenSystem;
using hw::Vec3;

// A tween target that can be destroyed: any Object works, as the render components will.
struct Sprite : hw::Object {
    float alpha = 1;
    Vec3 angles{};
    float GetAlpha() const { return alpha; }
    void SetAlpha(float a) { alpha = a; }
};

// Steps of 1/8 s are exact in binary, so values can be compared exactly.
class TweenSystemTest : public ::testing::Test {
  protected:
    TweenSystemTest() { clock.SetFixedStep(true, 0.125f); }

    // One engine frame: the clock moves, then the animation phase runs.
    void Frame(int n = 1) {
        for (int i = 0; i < n; ++i) {
            clock.Advance(0);
            tweens.Advance();
        }
    }
    hw::Handle<Sprite> HandleOf(const std::unique_ptr<Sprite>& s) {
        return hw::Handle<Sprite>(s.get());
    }
    TweenHandle AngleTween(Sprite& s, Vec3 to, float duration, RotateMode mode) {
        hw::Handle<Sprite> h(&s);
        return tweens
            .TweenAngles(
                h, [h] { return h->angles; }, [h](Vec3 v) { h->angles = v; }, to, duration, mode)
            .SetEase(Ease::Linear);
    }

    hw::Clock clock;
    TweenSystem tweens{clock};
};

TEST_F(TweenSystemTest, ValueTweenRunsItsDurationAndCompletesOnceAfterTheFinalValue) {
    Frame();  // a tween is started inside a frame, as game code does
    std::vector<float> seen;
    int completions = 0;
    TweenHandle h;
    h = tweens.TweenValue(2, 4, 0.5f, [&](float v) { seen.push_back(v); })
            .SetEase(Ease::Linear)
            .OnComplete([&] {
                ++completions;
                ASSERT_FALSE(seen.empty());
                EXPECT_EQ(seen.back(), 4);   // final value applied first
                EXPECT_FALSE(h.IsActive());  // already reads as finished
            });
    EXPECT_TRUE(h.IsActive());
    Frame(6);
    EXPECT_EQ(seen, (std::vector<float>{2.5f, 3, 3.5f, 4}));
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(h.IsActive());
    EXPECT_EQ(tweens.activeCount(), 0);
    h.Complete();  // on a finished handle: nothing
    h.Stop();
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenSystemTest, ATweenStartedBeforeTheAnimationPhaseTakesNoTimeFromThatFrame) {
    // Started in Update: the frame's time had already passed before the tween existed.
    clock.Advance(0);
    std::vector<float> seen;
    tweens.TweenValue(0, 1, 0.25f, [&](float v) { seen.push_back(v); }).SetEase(Ease::Linear);
    tweens.Advance();
    EXPECT_EQ(seen, (std::vector<float>{0}));
    Frame(2);
    EXPECT_EQ(seen, (std::vector<float>{0, 0.5f, 1}));
}

TEST_F(TweenSystemTest, UnscaledTweensRunWhileTheGameClockIsPaused) {
    auto s = std::make_unique<Sprite>();
    s->alpha = 0;
    float value = 0;
    clock.SetTimeScale(0);
    Frame();
    TweenHandle ui = tweens.TweenAlpha(HandleOf(s), 1, 0.25f).SetEase(Ease::Linear).SetUnscaled();
    TweenHandle game = tweens.TweenValue(0, 1, 0.25f, [&](float v) { value = v; });
    Frame(3);
    EXPECT_EQ(s->alpha, 1);
    EXPECT_FALSE(ui.IsActive());
    EXPECT_EQ(value, 0);
    EXPECT_TRUE(game.IsActive());
    clock.SetTimeScale(1);
    Frame(2);
    EXPECT_EQ(value, 1);
}

TEST_F(TweenSystemTest, StopLeavesTheValueWhereItStandsWithoutCompletion) {
    auto s = std::make_unique<Sprite>();
    s->alpha = 0;
    Frame();
    int completions = 0;
    TweenHandle h = tweens.TweenAlpha(HandleOf(s), 1, 1.0f).SetEase(Ease::Linear).OnComplete([&] {
        ++completions;
    });
    Frame(2);
    EXPECT_EQ(s->alpha, 0.25f);
    h.Stop();
    EXPECT_FALSE(h.IsActive());
    Frame(10);
    EXPECT_EQ(s->alpha, 0.25f);
    EXPECT_EQ(completions, 0);
    h.SetEase(Ease::InQuad).OnComplete([&] { ++completions; }).Complete();  // all no-ops now
    EXPECT_EQ(completions, 0);
}

TEST_F(TweenSystemTest, CompleteJumpsToTheEndAndCallsBackOnce) {
    auto s = std::make_unique<Sprite>();
    s->alpha = 0;
    Frame();
    int completions = 0;
    TweenHandle h = tweens.TweenAlpha(HandleOf(s), 0.5f, 1.0f).OnComplete([&] { ++completions; });
    Frame();
    h.Complete();
    EXPECT_EQ(s->alpha, 0.5f);
    EXPECT_EQ(completions, 1);
    Frame(10);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenSystemTest, DestroyedTargetEndsQuietly) {
    auto s = std::make_unique<Sprite>();
    Frame();
    int completions = 0;
    TweenHandle h = tweens.TweenAlpha(HandleOf(s), 0, 0.5f).OnComplete([&] { ++completions; });
    Frame(2);
    s.reset();
    Frame(10);
    EXPECT_FALSE(h.IsActive());
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(tweens.activeCount(), 0);
    // Complete() on a tween whose target died in between also stays quiet.
    auto t = std::make_unique<Sprite>();
    TweenHandle h2 = tweens.TweenAlpha(HandleOf(t), 0, 0.5f).OnComplete([&] { ++completions; });
    t.reset();
    h2.Complete();
    EXPECT_EQ(completions, 0);
}

TEST_F(TweenSystemTest, DelayWaitsAndTheStartValueIsReadWhenItStarts) {
    auto s = std::make_unique<Sprite>();
    Frame();
    tweens.TweenAlpha(HandleOf(s), 0, 0.5f).SetEase(Ease::Linear).SetDelay(0.25f);
    Frame();
    EXPECT_EQ(s->alpha, 1);
    s->alpha = 0.5f;  // changed during the delay: the tween starts from here
    Frame();          // the delay is over: the start value is read now
    EXPECT_EQ(s->alpha, 0.5f);
    Frame();
    EXPECT_EQ(s->alpha, 0.375f);
    Frame(3);
    EXPECT_EQ(s->alpha, 0);
}

TEST_F(TweenSystemTest, ZeroDurationAppliesTheEndAtTheNextAnimationStep) {
    Frame();
    float v = -1;
    int completions = 0;
    tweens.TweenValue(0, 3, 0, [&](float x) { v = x; }).OnComplete([&] { ++completions; });
    EXPECT_EQ(v, -1);
    Frame();
    EXPECT_EQ(v, 3);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenSystemTest, CurveDrivesProgressAndAnEmptyCurveFallsBackToTheDefaultEase) {
    Frame();
    float a = 0, b = 0;
    tweens.TweenValue(0, 1, 1, [&](float v) { a = v; }).SetCurve(hw::AnimationCurve::EaseInOut());
    tweens.TweenValue(0, 1, 1, [&](float v) { b = v; }).SetCurve(hw::AnimationCurve());
    Frame(2);  // t = 0.25
    EXPECT_FLOAT_EQ(a, 0.15625f);
    EXPECT_FLOAT_EQ(b, hw::Evaluate(hw::kDefaultEase, 0.25f));
}

TEST_F(TweenSystemTest, RotationModes) {
    struct Case {
        const char* name;
        float fromZ, toZ;
        RotateMode mode;
        float halfway, final;
    } cases[] = {
        {"Fast crosses 360 the short way", 350, 10, RotateMode::Fast, 360, 10},
        {"Fast the other way", 10, 350, RotateMode::Fast, 0, 350},
        {"Fast from a multi-turn angle", 720, 90, RotateMode::Fast, 765, 90},
        {"FastBeyond360 takes the full difference", 350, 10, RotateMode::FastBeyond360, 180, 10},
        {"FastBeyond360 several turns", 0, 720, RotateMode::FastBeyond360, 360, 720},
        {"WorldAxisAdd adds", 350, 90, RotateMode::WorldAxisAdd, 395, 440},
        {"LocalAxisAdd adds", 30, -60, RotateMode::LocalAxisAdd, 0, -30},
        {"Add of zero keeps the angle", 45, 0, RotateMode::LocalAxisAdd, 45, 45},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Sprite s;
        s.angles = {0, 0, c.fromZ};
        Frame();
        AngleTween(s, {0, 0, c.toZ}, 0.5f, c.mode);
        Frame(2);
        EXPECT_FLOAT_EQ(s.angles.z, c.halfway);
        Frame(2);
        EXPECT_FLOAT_EQ(s.angles.z, c.final);
        EXPECT_EQ(tweens.activeCount(), 0);
    }
}

TEST_F(TweenSystemTest, PunchSwingsAroundTheStartAndEndsOnIt) {
    struct Case {
        int vibrato;
        float elasticity;
    } cases[] = {{10, 1}, {4, 0}, {1, 0.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "vibrato " << c.vibrato << " elasticity " << c.elasticity);
        Sprite s;
        s.angles = {0, 0, 30};
        hw::Handle<Sprite> h(&s);
        Frame();
        tweens.PunchVec3(
            h, [h] { return h->angles; }, [h](Vec3 v) { h->angles = v; }, {0, 0, 20}, 1.0f,
            c.vibrato, c.elasticity);
        float lo = 30, hi = 30;
        for (int i = 0; i < 8; ++i) {
            Frame();
            lo = std::min(lo, s.angles.z);
            hi = std::max(hi, s.angles.z);
        }
        EXPECT_EQ(s.angles.z, 30);  // exactly back on the start angle
        EXPECT_GT(hi, 35);
        EXPECT_LE(hi, 50);
        if (c.elasticity == 0) {
            EXPECT_GE(lo, 30);  // never swings past the start
        }
        if (c.elasticity == 1) {
            EXPECT_LT(lo, 30);
        }
    }
    EXPECT_FLOAT_EQ(TweenSystem::PunchWave(0, 10, 1), 0);
    EXPECT_FLOAT_EQ(TweenSystem::PunchWave(1, 10, 1), 0);
}

TEST_F(TweenSystemTest, CallbacksMayStartAndStopTweens) {
    Frame();
    std::vector<std::string> log;
    TweenHandle other = tweens.TweenValue(0, 1, 10, [](float) {});
    TweenHandle second;
    tweens.TweenValue(0, 1, 0.125f, [](float) {}).OnComplete([&] {
        log.push_back("first done");
        other.Stop();
        second = tweens.TweenValue(0, 1, 0.125f,
                                   [&](float v) { log.push_back("second " + std::to_string(v)); });
    });
    // A tween that stops itself from its own value callback: no completion, no crash.
    TweenHandle self;
    self = tweens
               .TweenValue(0, 1, 1,
                           [&](float v) {
                               if (v > 0) self.Stop();
                           })
               .OnComplete([&] { log.push_back("self completed"); });
    Frame();  // first completes; second is created and waits for the next frame
    EXPECT_EQ(log, (std::vector<std::string>{"first done"}));
    EXPECT_FALSE(other.IsActive());
    EXPECT_FALSE(self.IsActive());
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"first done", "second 1.000000"}));
    EXPECT_EQ(tweens.activeCount(), 0);
}

TEST_F(TweenSystemTest, StopAllEndsOnlyTheTweensOfThatTarget) {
    auto a = std::make_unique<Sprite>();
    auto b = std::make_unique<Sprite>();
    Frame();
    TweenHandle ta1 = tweens.TweenAlpha(HandleOf(a), 0, 1);
    TweenHandle ta2 = tweens.TweenAlpha(HandleOf(a), 0, 1);
    TweenHandle tb = tweens.TweenAlpha(HandleOf(b), 0, 1);
    EXPECT_EQ(tweens.StopAll(HandleOf(a)), 2);
    EXPECT_FALSE(ta1.IsActive());
    EXPECT_FALSE(ta2.IsActive());
    EXPECT_TRUE(tb.IsActive());
}

// The null system stands in where no tween system is installed: every tween is over by the time
// its creating call returns, with the value a finished tween of that kind leaves behind.
TEST(NullTweenSystemTest, TweensEndOnTheirFinalValueAsTheyAreCreated) {
    TweenSystem& null = TweenSystem::Null();
    EXPECT_TRUE(null.CompletesAtOnce());
    hw::Clock clock;
    EXPECT_FALSE(TweenSystem(clock).CompletesAtOnce());

    std::vector<float> values;
    TweenHandle h = null.TweenValue(2, 4, 1, [&](float v) { values.push_back(v); });
    EXPECT_EQ(values, std::vector<float>{4});  // the end only, no start or in-between value
    EXPECT_FALSE(h.IsActive());

    Sprite s;
    s.angles = {350, 0, 90};
    hw::Handle<Sprite> sh(&s);
    auto get = [sh] { return sh->angles; };
    auto set = [sh](Vec3 v) { sh->angles = v; };
    // A short turn ends on the numbers asked for, not on the equivalent angle it turned to.
    null.TweenAngles(sh, get, set, {10, 0, -90}, 1, RotateMode::Fast);
    EXPECT_EQ(s.angles, Vec3(10, 0, -90));
    null.TweenAngles(sh, get, set, {20, 0, 0}, 1, RotateMode::LocalAxisAdd);
    EXPECT_EQ(s.angles, Vec3(30, 0, -90));
    // A punch swings around its start and ends on it.
    null.PunchVec3(sh, get, set, {45, 45, 45}, 1);
    EXPECT_EQ(s.angles, Vec3(30, 0, -90));
    null.TweenAlpha(sh, 0.25f, 1).SetEase(Ease::InQuad).SetDelay(3).SetUnscaled();
    EXPECT_EQ(s.alpha, 0.25f);
    EXPECT_EQ(null.activeCount(), 0);
}

TEST(NullTweenSystemTest, CompletionCallsRunOnceAtOnceAndNeverForAGoneTarget) {
    TweenSystem& null = TweenSystem::Null();
    std::vector<std::string> events;
    TweenHandle h =
        null.TweenValue(0, 1, 1, [&](float) { events.push_back("value"); }).OnComplete([&] {
            events.push_back("done");
        });
    EXPECT_EQ(events, (std::vector<std::string>{"value", "done"}));
    // Finishing or stopping the already-finished tween runs nothing again.
    h.Complete();
    h.Stop();
    EXPECT_EQ(events.size(), 2u);

    // A tween created from its own completion call is just as immediate.
    int inner = 0;
    null.TweenValue(0, 1, 1, nullptr).OnComplete([&] {
        null.TweenValue(0, 1, 1, nullptr).OnComplete([&] { ++inner; });
    });
    EXPECT_EQ(inner, 1);

    auto gone = std::make_unique<Sprite>();
    hw::Handle<Sprite> target(gone.get());
    gone.reset();
    bool called = false;
    null.TweenAlpha(target, 0, 1).OnComplete([&] { called = true; });
    EXPECT_FALSE(called);
}

TEST(TweenHandleTest, OutlivingItsSystemReadsInactive) {
    hw::Clock clock;
    TweenHandle h;
    {
        TweenSystem tweens(clock);
        h = tweens.TweenValue(0, 1, 1, [](float) {});
        EXPECT_TRUE(h.IsActive());
    }
    EXPECT_FALSE(h.IsActive());
    h.Stop();
    h.Complete();
    EXPECT_FALSE(TweenHandle().IsActive());
}

}  // namespace
