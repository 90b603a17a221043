/*
 * Steps a real engine by fixed frames and checks how skeleton animations and particle effects
 * behave as components of game objects. The fixture registers the animation system in the engine's
 * Animation phase, so each step advances the components, and the tests then read back poses,
 * particles and active flags. They cover completion, pausing, copying from a template, reuse after
 * hiding, and repeatability by seed. The seed test builds its own engine for each run so that no
 * random state carries over.
 */
#include <gtest/gtest.h>

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/ParticleEffect.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/SkeletonFixture.h"
#include "engine/core/Engine.h"

namespace hw {
namespace {

// One sixteenth of a second is exact in binary floating point, so frame times add up without
// rounding: 4 frames are exactly 0.25 s.
constexpr float kDt = 0.0625f;

struct AnimationComponentsTest : ::testing::Test {
    AnimationComponentsTest() {
        engine.clock().SetFixedStep(true, kDt);
        engine.AddSystem(FramePhase::Animation, &animation);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Step(kDt);
    }
    Engine engine;
    AnimationSystem animation;
    std::shared_ptr<SkeletonData> character = test::LoadCharacter();
};

// The clip lasts 4 frames. After 3 the track is at 0.1875 s and the object is still active; the
// fourth reaches 0.25 s and the listener switches the object off from within the update.
TEST_F(AnimationComponentsTest, OneShotSkeletonEffectHidesItselfOnCompletion) {
    GameObject& go = engine.CreateGameObject("hit");
    auto* anim = go.AddComponent<SkeletonAnimation>(character);
    anim->SetCompleteListener([&go](int, const TrackEntry&) { go.SetActive(false); });
    anim->SetAnimation(0, "hit", false);  // 0.25 s
    Frames(3);
    EXPECT_TRUE(go.activeSelf());
    Frames(1);
    EXPECT_FALSE(go.activeSelf());
}

TEST_F(AnimationComponentsTest, SkeletonFollowsItsObjectAndPausesWithTheClock) {
    GameObject& go = engine.CreateGameObject("walker");
    auto* anim = go.AddComponent<SkeletonAnimation>(character, "run", true);
    go.transform().SetLocalPosition({10, 20, 0});
    Frames(4);  // 0.25 s of "run": body moved 0.5
    const auto& items = anim->UpdateDrawItems();
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].region, "base/body");
    // The object's x of 10 plus the 0.5 that the body has moved gives 10.5, so the draw item
    // combines the object's transform with the pose.
    EXPECT_NEAR(items[0].world.tx, 10.5f, 1e-4);
    EXPECT_NEAR(items[0].world.ty, 21.0f, 1e-4);

    // With a time scale of 0 the engine still steps, but the track must stay at 0.25 s.
    engine.clock().SetTimeScale(0);
    Frames(4);
    EXPECT_NEAR(anim->state().GetCurrent(0)->trackTime, 0.25f, 1e-6);
    anim->useUnscaledTime = true;  // a UI preview keeps moving in a paused game
    Frames(4);
    // Four unscaled frames add 0.25 s to the 0.25 s reached before the pause.
    EXPECT_NEAR(anim->state().GetCurrent(0)->trackTime, 0.5f, 1e-6);
}

TEST_F(AnimationComponentsTest, InstantiatedCopyHasItsOwnPoseAndNoListener) {
    GameObject& original = engine.CreateTemplate("walker");
    auto* src = original.AddComponent<SkeletonAnimation>(character, "idle", true);
    src->initialSkinName = "blue_01";
    // Called after the skin name is set, so that the template is wearing the skin by the time it
    // is copied.
    src->Initialize();
    int calls = 0;
    src->SetCompleteListener([&calls](int, const TrackEntry&) { ++calls; });

    GameObject* copy = engine.Instantiate(original);
    ASSERT_TRUE(copy);
    auto* anim = copy->GetComponent<SkeletonAnimation>();
    ASSERT_TRUE(anim);
    EXPECT_EQ(anim->skeleton().CurrentSkin()->name, "blue_01");
    ASSERT_TRUE(anim->state().GetCurrent(0));
    EXPECT_EQ(anim->state().GetCurrent(0)->animation->name, "idle");
    // Changes the copy's slot alone; the check below would fail if the two shared one skeleton
    // pose.
    anim->SetAttachment("m", "");
    EXPECT_TRUE(src->skeleton().FindSlot("m")->attachment) << "the template's pose is untouched";
    Frames(20);  // past the end of the 1 s "idle"
    // 20 frames are 1.25 s, so the copy has passed its completion point. A count above 0 would
    // mean that the template's listener had been copied along.
    EXPECT_EQ(calls, 0);
}

TEST_F(AnimationComponentsTest, FinishedEffectDeactivatesAndReplaysWhenReused) {
    auto fx = ParticleEffectData::Parse(
        R"({"duration": 0.25, "bursts": [{"time": 0, "count": 6}], "lifetime": 0.5})", "fx.json");
    ASSERT_TRUE(fx);
    GameObject& go = engine.CreateGameObject("spark");
    auto* effect = go.AddComponent<ParticleEffect>(fx);
    Frames(1);
    EXPECT_EQ(effect->system().Particles().size(), 6u);
    Frames(8);  // particles are 0.5 s old: gone, and the effect is done
    // Both conditions are met by now: the 0.25 s duration is over and the last particles have
    // died. Ending the effect at its duration alone would cut off particles still in flight.
    EXPECT_FALSE(go.activeSelf());
    EXPECT_FALSE(effect->isAlive());

    // A pool takes it again: it plays from the start.
    go.SetActive(true);
    Frames(1);
    EXPECT_EQ(effect->system().Particles().size(), 6u);

    // Hidden mid-play, it comes back clean.
    go.SetActive(false);
    // Checked with no frame in between, so hiding itself has to clear the particles rather than
    // the next update.
    EXPECT_TRUE(effect->system().Particles().empty());

    // Looping effects never hide themselves.
    auto loop = ParticleEffectData::Parse(R"({"duration": 0.25, "looping": true, "rate": 8})", "l");
    GameObject& ambient = engine.CreateGameObject("ambient");
    ambient.AddComponent<ParticleEffect>(loop);
    // 40 frames are 2.5 s, ten times the effect's duration.
    Frames(40);
    EXPECT_TRUE(ambient.activeSelf());
}

TEST(AnimationComponentsSeedTest, ParticlesRepeatWithTheEngineSeed) {
    auto fx = ParticleEffectData::Parse(R"({"duration": 1, "rate": 20, "spread": 180,
                                            "startSpeed": [1, 4], "lifetime": [0.5, 2]})",
                                        "fx.json");
    auto run = [&](uint32_t seed) {
        Engine e;
        e.clock().SetFixedStep(true, kDt);
        AnimationSystem sys;
        e.AddSystem(FramePhase::Animation, &sys);
        // Seeded before the effect exists, so every random draw it makes comes from the chosen
        // seed.
        e.random().Seed(seed);
        GameObject& go = e.CreateGameObject("fx");
        auto* effect = go.AddComponent<ParticleEffect>(fx);
        // 12 frames are 0.75 s, still inside the 1 s duration, so particles are being emitted when
        // the positions are read.
        for (int i = 0; i < 12; ++i) e.Step(kDt);
        std::vector<Vec2> out;
        for (const auto& item : effect->UpdateDrawItems()) out.push_back(item.position);
        return out;
    };
    auto a = run(1), b = run(1), c = run(2);
    // Without this, two empty lists would compare equal and prove nothing.
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
}

}  // namespace
}  // namespace hw
