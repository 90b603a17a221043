/*
 * Runs particle effects parsed from small JSON documents with a fixed time step and a seeded
 * generator, so that counts, positions and colours can be worked out beforehand. Effect parses the
 * document, Runner owns a ParticleSystem with its TestRandom and starts it, and Step calls Update
 * with both. Play has to come before the updates for anything to be emitted or to finish. The
 * later tests compare whole runs by seed, check motion and emitter space, and match the parser's
 * error messages.
 */
#include "engine/anim/ParticleSystem.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace hw {
namespace {

/// Small seeded generator standing in for the engine's.
class TestRandom : public ParticleRandom {
  public:
    // The + 1 gives seed 0 a state of 1; from a state of 0 the shifts and xors below would yield 0
    // for ever.
    explicit TestRandom(uint64_t seed) : state_(seed * 2654435761u + 1) {}
    float Next01() override {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 7;
        state_ ^= state_ << 17;
        // The top 24 bits fit a float's mantissa exactly, so the result lies in [0, 1) and cannot
        // round up to 1.
        return static_cast<float>(state_ >> 40) / static_cast<float>(1 << 24);
    }

  private:
    uint64_t state_;
};

constexpr float kDt = 0.0625f;  // 1/16 s: exact in binary, so boundaries land on frames

std::shared_ptr<ParticleEffectData> Effect(const std::string& json) {
    std::string error;
    auto data = ParticleEffectData::Parse(json, "fx.json", &error);
    // On failure the parser's own message is printed with the test failure.
    EXPECT_TRUE(data) << error;
    return data;
}

struct Runner {
    ParticleSystem system;
    // The fixed seed gives each Runner the same sequence of numbers.
    TestRandom random{7};
    explicit Runner(std::shared_ptr<ParticleEffectData> d) : system(std::move(d)) { system.Play(); }
    void Step(int frames) {
        for (int i = 0; i < frames; ++i) system.Update(kDt, random);
    }
    size_t Count() const { return system.Particles().size(); }
};

TEST(ParticleSystemTest, BurstParticlesAllDieByTheirMaxLifetime) {
    Runner r(Effect(R"({"duration": 0.1, "bursts": [{"time": 0, "count": 20}],
                        "lifetime": [0.5, 1], "startSpeed": [1, 2], "spread": 360})"));
    // The burst fires in this update, but its particles start at age 0: they have aged n - 1 steps
    // after n frames.
    r.Step(1);
    EXPECT_EQ(r.Count(), 20u);
    r.Step(7);  // ages 0.4375: below the minimum lifetime
    EXPECT_EQ(r.Count(), 20u);
    r.Step(8);  // ages 0.9375: some have gone
    EXPECT_LT(r.Count(), 20u);
    r.Step(1);  // ages 1.0: every one has gone
    EXPECT_EQ(r.Count(), 0u);
    EXPECT_TRUE(r.system.IsFinished());
}

TEST(ParticleSystemTest, BurstsFireAtTheirTimesOncePerCycle) {
    struct Case {
        bool looping;
        int frames;
        size_t alive;
    };
    // Bursts of 5 at 0 s, 3 at 0.5 s and 2 at the very end (1 s); nothing dies.
    const Case cases[] = {
        {false, 1, 5},   {false, 8, 5},  {false, 9, 8},  {false, 16, 10},
        {false, 40, 10}, {true, 16, 10}, {true, 17, 15}, {true, 33, 25},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << (c.looping ? "looping" : "one-shot") << ", " << c.frames << " frames");
        // The bursts are listed out of time order on purpose. A lifetime of 100 s and a cap of 100
        // make the live count equal to the number emitted.
        Runner r(Effect(std::string(R"({"duration": 1, "lifetime": 100, "maxParticles": 100,
                  "bursts": [{"time": 0.5, "count": 3}, {"time": 0, "count": 5},
                             {"time": 1, "count": 2}], "looping": )") +
                        (c.looping ? "true}" : "false}")));
        r.Step(c.frames);
        EXPECT_EQ(r.Count(), c.alive);
    }
}

TEST(ParticleSystemTest, RateOverTimeEmitsPerSecondUntilTheDuration) {
    Runner r(Effect(R"({"duration": 2, "rate": 10, "lifetime": 100})"));
    // Each frame earns 10 / 16 = 0.625 particles, so the fraction has to carry over between frames
    // to reach 10 after one second.
    r.Step(16);
    EXPECT_EQ(r.Count(), 10u);
    r.Step(16);
    EXPECT_EQ(r.Count(), 20u);
    r.Step(32);
    EXPECT_EQ(r.Count(), 20u) << "a one-shot effect stops emitting at its duration";
    EXPECT_FALSE(r.system.IsEmitting());
}

TEST(ParticleSystemTest, MaxParticlesCapsTheArray) {
    Runner r(Effect(R"({"duration": 1, "looping": true, "rate": 1000, "lifetime": 100,
                        "bursts": [{"time": 0, "count": 50}], "maxParticles": 10})"));
    // The pointer is taken before the first update; equal pointers at the end show that the
    // storage was already large enough. The burst alone asks for 50 and the rate for 62.5 a frame,
    // against a cap of 10.
    const Particle* storage = r.system.Particles().data();
    r.Step(40);
    EXPECT_EQ(r.Count(), 10u);
    EXPECT_EQ(r.system.Particles().data(), storage) << "the particle array never reallocates";
}

TEST(ParticleSystemTest, FinishedOnlyWhenDoneEmittingAndEmpty) {
    auto oneShot = Effect(R"({"duration": 0.5, "rate": 8, "lifetime": 0.25})");
    auto looping = Effect(R"({"duration": 0.5, "rate": 8, "lifetime": 0.25, "looping": true})");

    // An effect that was never played has no particles and emits nothing, yet must not count as
    // finished.
    ParticleSystem idle(oneShot);
    EXPECT_FALSE(idle.IsFinished()) << "never played";

    Runner a(oneShot);
    a.Step(8);  // duration over; the last particles still fly
    EXPECT_FALSE(a.system.IsEmitting());
    EXPECT_TRUE(a.system.IsAlive());
    EXPECT_FALSE(a.system.IsFinished());
    // Four frames equal the 0.25 s lifetime, enough for the youngest particle to die.
    a.Step(4);
    EXPECT_TRUE(a.system.IsFinished());
    // Play again restarts it (an effect pool reuses the same instance).
    a.system.Play();
    EXPECT_FALSE(a.system.IsFinished());

    Runner b(looping);
    b.Step(200);
    EXPECT_FALSE(b.system.IsFinished());
    // Stop ends emission but leaves the living particles to run out, so the effect finishes after
    // one more lifetime.
    b.system.Stop();
    b.Step(4);
    EXPECT_TRUE(b.system.IsFinished());

    Runner c(looping);
    c.Step(3);
    c.system.Stop();
    // Clear drops the particles at once, so no further update is needed to finish.
    c.system.Clear();
    EXPECT_TRUE(c.system.IsFinished());
}

TEST(ParticleSystemTest, SameSeedSameParticles) {
    auto fx = Effect(R"({"duration": 1, "looping": true, "rate": 30, "lifetime": [0.5, 2],
                         "startSpeed": [1, 3], "spread": 120, "radius": 0.5,
                         "gravity": [0, -9.8], "startSize": [0.1, 0.3]})");
    auto run = [&](uint64_t seed) {
        ParticleSystem s(fx);
        TestRandom rnd(seed);
        s.Play();
        for (int i = 0; i < 90; ++i) s.Update(1 / 60.0f, rnd);
        std::vector<Particle> out(s.Particles().begin(), s.Particles().end());
        return out;
    };
    auto a = run(42), b = run(42), c = run(43);
    // The equal sizes keep b[i] in range below, and a non-empty result keeps the loop from passing
    // without comparing anything.
    ASSERT_EQ(a.size(), b.size());
    ASSERT_FALSE(a.empty());
    // A different count already proves the point; otherwise one differing position is enough.
    bool differs = a.size() != c.size();
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].position, b[i].position);
        EXPECT_EQ(a[i].size, b[i].size);
        if (i < c.size() && !(a[i].position == c[i].position)) differs = true;
    }
    EXPECT_TRUE(differs) << "another seed gives other particles";
}

TEST(ParticleSystemTest, MotionSizeAndColourOverLife) {
    Runner r(Effect(R"({"duration": 0.01, "bursts": [{"time": 0, "count": 1}], "lifetime": 2,
                        "startSpeed": 0, "gravity": [0, -10], "startSize": 2,
                        "sizeOverLife": {"start": 1, "end": 0},
                        "startColor": "ff0000ff",
                        "colorOverLife": [{"t": 0, "color": "ffffffff"},
                                          {"t": 1, "color": "ffffff00"}]})"));
    // This frame only spawns the particle, at age 0, so the next 16 frames are its first second.
    r.Step(1);
    r.Step(16);  // one second old: half its life
    ASSERT_EQ(r.Count(), 1u);
    const Particle& p = r.system.Particles()[0];
    // Velocity first, then position, each step: y = -10 * dt^2 * (1 + 2 + ... + 16).
    EXPECT_NEAR(p.position.y, -10 * kDt * kDt * 136, 1e-4);
    // Start values are multiplied by the curves at t = 0.5: size 2 * 0.5 = 1, and alpha 1 * 0.5,
    // while the red start colour keeps green at 0 under the white gradient.
    EXPECT_NEAR(p.size, 1, 1e-5);
    EXPECT_NEAR(p.color.r, 1, 1e-5);
    EXPECT_NEAR(p.color.g, 0, 1e-5);
    EXPECT_NEAR(p.color.a, 0.5f, 1e-5);
}

TEST(ParticleSystemTest, LocalParticlesFollowTheEmitterWorldOnesStay) {
    for (const char* space : {"world", "local"}) {
        SCOPED_TRACE(space);
        Runner r(Effect(std::string(R"({"duration": 0.01, "bursts": [{"time": 0, "count": 1}],
                                         "lifetime": 5, "startSpeed": 0, "space": ")") +
                        space + "\"}"));
        // The emitter must be placed before the first step, because the particle is born there.
        // After the move to (4, 2), a world particle stays at (1, 0) and a local one is drawn at
        // the new place.
        r.system.SetEmitterTransform(Mat2D::TRS({1, 0}, 0, {1, 1}));
        r.Step(1);
        r.system.SetEmitterTransform(Mat2D::TRS({4, 2}, 0, {1, 1}));
        r.Step(1);
        std::vector<ParticleDrawItem> items;
        r.system.CollectDrawItems(items);
        ASSERT_EQ(items.size(), 1u);
        Vec2 want = std::string(space) == "world" ? Vec2{1, 0} : Vec2{4, 2};
        EXPECT_EQ(items[0].position, want);
    }
}

TEST(ParticleSystemTest, LoadErrorsNameTheFileAndField) {
    struct Case {
        const char* json;
        const char* message;
    };
    const Case cases[] = {
        {R"({"duration": 0})", "fx.json: effect: 'duration' must be above 0"},
        {R"({"lifetime": [0, 1]})", "'lifetime' must be above 0"},
        {R"({"lifetime": [2, 1]})", "'lifetime': max below min"},
        {R"({"maxParticles": 100000000})", "'maxParticles' must be within 1..10000"},
        {R"({"space": "screen"})", "'space' must be \"world\" or \"local\""},
        {R"({"bursts": [{"time": 0, "count": -3}]})", "burst #0: 'count' must not be negative"},
        {R"({"rate": "many"})", "'rate' must be a number"},
        {R"({"sizeOverLife": [{"t": 2}]})", "sizeOverLife key #0: t must be within 0..1"},
        {R"({"colorOverLife": {"start": "red"}})", "colour 'red' is not RRGGBB[AA]"},
        {"not json", "fx.json: not valid JSON"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        std::string error;
        EXPECT_EQ(ParticleEffectData::Parse(c.json, "fx.json", &error), nullptr);
        // The message is matched as a part of the error, so most cases give just the tail; the
        // first and last also pin the file name.
        EXPECT_NE(error.find(c.message), std::string::npos) << "got: " << error;
    }
    std::string error;
    EXPECT_EQ(ParticleEffectData::Load("/nonexistent/fx.json", &error), nullptr);
    EXPECT_NE(error.find("/nonexistent/fx.json"), std::string::npos);
}

}  // namespace
}  // namespace hw
