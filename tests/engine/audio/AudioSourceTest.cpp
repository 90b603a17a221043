// The component layer: sources and listeners on GameObjects, driven by the
// engine's frame (the audio system renders in the render phase).

#include "engine/audio/AudioSource.h"

#include <gtest/gtest.h>

#include "AudioTestSupport.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"

namespace hw::test {
namespace {

// The component layer is tested by stepping a real engine whose render phase runs the audio
// system, then measuring what the device mixed. Speaker builds an object with a source, Frames
// steps the engine and collects the samples, and Level reduces them to one loudness figure. The
// engine holds a plain pointer to the audio system, so the system has to be created first and
// destroyed last. The final test does without the fixture because its source must exist before the
// audio system does.
class AudioSourceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Skipping here keeps the test body from running, but TearDown still does; resetting the
        // two null pointers is harmless.
        if (!AudioDevice::LoopbackAvailable())
            GTEST_SKIP() << "OpenAL has no ALC_SOFT_loopback here: audio rendering not testable";
        AudioDeviceOptions options;
        options.sampleRate = kRate;
        audio = std::make_unique<AudioSystem>(options);
        engine = std::make_unique<Engine>();
        // With this step each engine frame is 1/60 s, or 800 samples, which is what the expected
        // numbers below build on.
        engine->clock().SetFixedStep(true, kFrame);
        engine->AddSystem(FramePhase::Render, audio.get());
    }
    void TearDown() override {
        engine.reset();  // components go first, while the system still exists
        audio.reset();
    }

    AudioSource* Speaker(const char* name, Vec3 position = {}) {
        GameObject& go = engine->CreateGameObject(name);
        go.transform().SetPosition(position);
        auto* source = go.AddComponent<AudioSource>();
        source->SetClip(clip);
        // The pointer is borrowed: the component belongs to its game object and must not be used
        // after that is destroyed.
        return source;
    }

    /// Steps the engine and returns the samples it rendered.
    std::vector<float> Frames(int n) {
        std::vector<float> all;
        for (int i = 0; i < n; ++i) {
            engine->Step(0.5f);  // the fixed step wins over the real time
            const auto& frame = audio->device().LastFrame();
            // Copied out before the next step replaces the frame.
            all.insert(all.end(), frame.begin(), frame.end());
        }
        return all;
    }

    // Combines both sides as the root of the summed squares, so that panning from one side to the
    // other changes the figure little. The first 800 frames are skipped, so a single engine frame
    // would measure 0.
    static double Level(const std::vector<float>& s) {
        double l = Rms(s, 0, kFrameSamples), r = Rms(s, 1, kFrameSamples);
        return std::sqrt(l * l + r * r);
    }

    std::shared_ptr<AudioClip> clip = ConstantClip(0.5f, 0.25f);
    std::unique_ptr<AudioSystem> audio;
    // Declared after audio and therefore destroyed before it, the same order that TearDown uses.
    std::unique_ptr<Engine> engine;
};

TEST_F(AudioSourceTest, EngineFramesDriveTheAudioClock) {
    AudioSource* source = Speaker("speaker");
    source->Play();
    std::vector<float> mixed = Frames(14);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_GT(Level(mixed), 0.1);
    Frames(2);  // 0.267 s: the 0.25 s clip is over
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(audio->device().ClockSamples(), 16 * kFrameSamples);

    // Sound does not follow the game's time scale.
    engine->clock().SetTimeScale(0);
    source->PlayDelayed(0.1f);
    Frames(5);
    // The delay is 4800 samples and five steps consumed 4000, so sound begins at sample 800 of
    // what follows. A scaled clock would have stood still and left it silent.
    EXPECT_EQ(FirstAudible(Frames(2)), 0.1 * kRate - 5 * kFrameSamples);
}

TEST_F(AudioSourceTest, PositionalSourceFollowsItsObjectAndTheListener) {
    AudioSource* source = Speaker("speaker", {8, 0, 0});
    source->SetClip(ConstantClip(0.5f, 2.0f));
    source->SetSpatialBlend(1);
    source->SetMaxDistance(10);
    source->Play();
    // There is no listener yet, and the levels match one at the origin: at distance 8 of 10 the
    // linear gain is 1 - 0.8 = 0.2. Moving to distance 2 gives 0.8, four times as loud.
    double far = Level(Frames(3));
    source->transform().SetPosition({2, 0, 0});
    double near = Level(Frames(3));
    EXPECT_NEAR(near / far, 0.8 / 0.2, 0.15);

    GameObject& ears = engine->CreateGameObject("ears");
    ears.AddComponent<AudioListener>();
    ears.transform().SetPosition({-7, 0, 0});  // 9 units away now
    // From -7 to the source at 2 is 9 units, so the gain is 0.1, half of the first measurement.
    EXPECT_NEAR(Level(Frames(3)) / far, 0.1 / 0.2, 0.05);
}

TEST_F(AudioSourceTest, DisablingTheLastListenerSilencesWithoutStopping) {
    GameObject& ears = engine->CreateGameObject("ears");
    auto* listener = ears.AddComponent<AudioListener>();
    AudioSource* source = Speaker("speaker");
    source->SetLoop(true);
    source->Play();
    EXPECT_GT(Level(Frames(2)), 0.1);
    // A scene that has had no listener is still audible, as the tests above rely on; it is losing
    // the last one that silences the mix.
    listener->SetEnabled(false);
    EXPECT_LT(Level(Frames(2)), 1e-6);
    EXPECT_TRUE(source->isPlaying());
    listener->SetEnabled(true);
    EXPECT_GT(Level(Frames(2)), 0.1);
}

TEST_F(AudioSourceTest, InactiveSourcesStopAndRefuseToPlay) {
    AudioSource* source = Speaker("speaker");
    // Looping rules out the clip's own end as the reason the source stops.
    source->SetLoop(true);
    source->Play();
    Frames(2);
    source->gameObject().SetActive(false);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_LT(Level(Frames(2)), 1e-6);
    {
        // The block ends the capture early, so the refusal to play is the one line counted and the
        // normal logger returns afterwards.
        LogCapture log;
        source->Play();
        EXPECT_FALSE(source->isPlaying());
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_NE(log.Lines()[0].find("speaker"), std::string::npos);
    }
    source->gameObject().SetActive(true);
    EXPECT_FALSE(source->isPlaying()) << "re-activating does not resume";
    source->Play();
    EXPECT_TRUE(source->isPlaying());

    // The source pointer is not used past this point; the mix alone shows that it went quiet.
    engine->Destroy(source->gameObject());
    EXPECT_LT(Level(Frames(2)), 1e-6) << "a destroyed source falls silent at once";
}

TEST_F(AudioSourceTest, InstantiatedCopyHasTheSettingsButNotThePlayback) {
    AudioSource* original = Speaker("template");
    original->SetVolume(0.4f);
    original->SetPitch(1.5f);
    original->SetLoop(true);
    original->SetSpatialBlend(1);
    original->SetMaxDistance(7);
    original->Play();
    Frames(1);
    AudioSource* copy = engine->Instantiate(*original);
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy, original);
    // Compares pointers: the copy shares the clip instead of duplicating its samples.
    EXPECT_EQ(copy->clip(), clip);
    EXPECT_FLOAT_EQ(copy->volume(), 0.4f);
    EXPECT_FLOAT_EQ(copy->pitch(), 1.5f);
    EXPECT_TRUE(copy->loop());
    EXPECT_FLOAT_EQ(copy->spatialBlend(), 1);
    EXPECT_FLOAT_EQ(copy->maxDistance(), 7);
    EXPECT_FALSE(copy->isPlaying());
    copy->Play();
    Frames(1);
    EXPECT_TRUE(original->isPlaying());
    EXPECT_TRUE(copy->isPlaying());
    // Two voices taken from the pool show that the copy plays on its own and has not taken over
    // the original's.
    EXPECT_EQ(audio->device().Pool().InUse(), 2);
}

TEST(AudioSourceWithoutSystem, PicksUpTheDeviceWhenEnabledLater) {
    if (!AudioDevice::LoopbackAvailable()) GTEST_SKIP() << "OpenAL has no ALC_SOFT_loopback here";
    Engine engine;
    GameObject& go = engine.CreateGameObject("early");
    // Inactive from the start, so that the component is enabled for the first time after the audio
    // system has been added.
    go.SetActive(false);
    auto* source = go.AddComponent<AudioSource>();  // no audio system yet
    source->SetClip(ConstantClip(0.5f, 1.0f));
    // Set while there is no device; the component has to remember it and apply it later.
    source->SetVolume(0.5f);
    {
        AudioSystem audio;
        engine.AddSystem(FramePhase::Render, &audio);
        // Activation must come after AddSystem, since enabling is the moment the source finds its
        // device.
        go.SetActive(true);
        source->Play();
        engine.Step(kFrame);
        EXPECT_TRUE(source->isPlaying());
        EXPECT_FLOAT_EQ(source->volume(), 0.5f);
        EXPECT_GT(Rms(audio.device().LastFrame(), 0, 100), 0.05);
        // The system dies at the end of this block while the engine lives on, so the engine has to
        // let go of it first.
        engine.RemoveSystem(&audio);
    }
    EXPECT_FALSE(source->isPlaying()) << "its device closed";
}

}  // namespace
}  // namespace hw::test
