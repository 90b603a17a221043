// Playback through the loopback device: what a source does is checked in the
// samples OpenAL actually mixed, frame by frame on the fixed clock.

#include <gtest/gtest.h>
#include <sndfile.h>
#include <unistd.h>

#include <filesystem>

#include "AudioTestSupport.h"
#include "support/ScopedTempDir.h"

namespace hw::test {
namespace {

using AudioVoiceTest = LoopbackTest;

// Voices play short synthesized clips into the loopback device, and the tests judge them by the
// mixed samples, the reported position and the playing state. Render moves the clock by 800
// samples per frame, so end times, delays and positions follow from counting frames. Levels are
// mostly compared as ratios, and the first frame is often left out because gains ramp in during
// it. A voice keeps a pointer to its device, so tests that reopen the device create their voices
// afterwards. The last test runs the same calls on a loaded and a streamed clip and compares the
// output.
TEST_F(AudioVoiceTest, VolumeScalesTheMixedSignalAndTwoDIsCentred) {
    auto clip = ConstantClip(0.5f, 1.0f);
    auto level = [&](float volume, bool mute) {
        AudioVoice source(device.get());
        source.SetClip(clip);
        source.SetVolume(volume);
        source.SetMute(mute);
        source.Play();
        std::vector<float> mixed = Render(6);
        source.Stop();
        // One more frame after the stop lets any remainder fade out, so the next call starts from
        // silence.
        Render(1);
        // Skip the first frame: OpenAL ramps gains in over a few samples.
        double left = Rms(mixed, 0, kFrameSamples), right = Rms(mixed, 1, kFrameSamples);
        EXPECT_NEAR(left, right, 1e-6) << "2D output must sit in the middle, volume " << volume;
        return left;
    };
    // The full level serves as the unit, since the absolute value depends on how OpenAL spreads a
    // mono clip over two speakers. It is asserted below because it becomes a divisor.
    double full = level(1.0f, false);
    ASSERT_GT(full, 0.1);
    // Volume is clamped to 0..1, so 3 sounds like 1 and -1 like 0; mute wins even at full volume.
    struct Case {
        float volume;
        bool mute;
        double expectedRatio;
    } cases[] = {{0.5f, false, 0.5}, {0.25f, false, 0.25}, {0.0f, false, 0.0},
                 {1.0f, true, 0.0},  {3.0f, false, 1.0},   {-1.0f, false, 0.0}};
    for (const Case& c : cases)
        EXPECT_NEAR(level(c.volume, c.mute) / full, c.expectedRatio, 0.01)
            << "volume " << c.volume << " mute " << c.mute;
}

TEST_F(AudioVoiceTest, PitchShortensTheClipAndRaisesItsFrequency) {
    struct Case {
        float pitch;
        // 0.5 s is 30 frames; dividing by the pitch gives 15 at double speed and 60 at half.
        int framesToEnd;  // a 0.5 s clip at 60 frames per second
    } cases[] = {{1.0f, 30}, {2.0f, 15}, {0.5f, 60}};
    for (const Case& c : cases) {
        AudioVoice source(device.get());
        source.SetClip(SineClip(500.0f, 0.5f));
        source.SetPitch(c.pitch);
        source.Play();
        int frames = 0;
        std::vector<float> firstFrames;
        // The limit of 200 keeps the loop finite if a voice does not end.
        while (source.isPlaying() && frames < 200) {
            device->Render(kFrame);
            // Ten frames fit inside even the shortest run of 15, so no silence after the end
            // dilutes the frequency.
            if (frames < 10)
                firstFrames.insert(firstFrames.end(), device->LastFrame().begin(),
                                   device->LastFrame().end());
            ++frames;
        }
        EXPECT_NEAR(frames, c.framesToEnd, 1) << "pitch " << c.pitch;
        // Crossings are whole numbers: at 250 Hz about 42 fall into ten frames, so one missed
        // crossing is already 2.4 percent. The 3 percent margin covers that.
        EXPECT_NEAR(FrequencyOf(firstFrames), 500.0 * c.pitch, 500.0 * c.pitch * 0.03)
            << "pitch " << c.pitch;
    }
}

TEST_F(AudioVoiceTest, DelayedStartIsSilentUntilItsSampleOnTheAudioClock) {
    auto clip = ConstantClip(0.5f, 1.0f);
    // The delays are 14400 samples, 480 (inside the first frame) and 800 (exactly on a frame
    // boundary).
    for (float delay : {0.3f, 0.01f, 1.0f / 60.0f}) {
        Render(3);  // start from a clock that is not zero
        AudioVoice source(device.get());
        source.SetClip(clip);
        source.PlayDelayed(delay);
        EXPECT_TRUE(source.isPlaying()) << "a waiting source is taken, delay " << delay;
        // Recording starts right after PlayDelayed, so the index of the first audible sample is
        // the delay itself, whatever the clock read before. Thirty frames are enough for the
        // longest delay of 18.
        std::vector<float> mixed = Render(30);
        // Sample-accurate in loopback mode, not merely within a frame.
        EXPECT_NEAR(FirstAudible(mixed), delay * kRate, 2) << "delay " << delay;
        EXPECT_TRUE(source.isPlaying());
    }
}

TEST_F(AudioVoiceTest, PausingADelayedStartKeepsTheRemainingDelay) {
    AudioVoice source(device.get());
    source.SetClip(ConstantClip(0.5f, 1.0f));
    source.PlayDelayed(0.1f);  // 4800 samples
    Render(3);                 // 2400 of them pass
    source.Pause();
    EXPECT_FALSE(source.isPlaying());
    // Ten silent frames exceed the 2400 samples that were left, so a delay still counting during
    // the pause would be heard here.
    EXPECT_EQ(FirstAudible(Render(10)), -1);
    source.UnPause();
    // Counted from the moment of resuming: the remaining 2400 samples, not the full 4800.
    EXPECT_NEAR(FirstAudible(Render(10)), 2400, 2);
}

TEST_F(AudioVoiceTest, NonLoopingClipEndsAndLoopingClipWraps) {
    auto clip = ConstantClip(0.5f, 0.1f);
    AudioVoice once(device.get()), looped(device.get());
    once.SetClip(clip);
    looped.SetClip(clip);
    looped.SetLoop(true);
    once.Play();
    looped.Play();
    Render(5);  // 0.083 s
    EXPECT_TRUE(once.isPlaying());
    Render(2);  // 0.117 s: past the end
    EXPECT_FALSE(once.isPlaying());
    // A clip that runs out rewinds to 0, just as Stop does, instead of staying at its end.
    EXPECT_FLOAT_EQ(once.time(), 0.0f);

    std::vector<float> late = Render(60);  // 1.1 s in: ten lengths later
    EXPECT_TRUE(looped.isPlaying());
    EXPECT_GT(Rms(late, 0, late.size() / 2 - kFrameSamples), 0.1) << "still sounding";
    // 1.1166 s of a 0.1 s clip: the position wrapped to 0.01666 s.
    EXPECT_NEAR(looped.time(), std::fmod(67.0 / 60.0, 0.1), 1e-4);
}

TEST_F(AudioVoiceTest, StopSilencesAndRewinds) {
    AudioVoice source(device.get());
    source.SetClip(ConstantClip(0.5f, 1.0f));
    source.Play();
    Render(10);
    source.Stop();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_FLOAT_EQ(source.time(), 0.0f);
    std::vector<float> after = Render(2);
    EXPECT_LT(Rms(after, 0, kFrameSamples), 1e-6);
    source.Play();  // from the start again: a full second to go
    // Fifty frames from the start end at 0.83 s. Had the voice resumed from frame 10, it would
    // have reached the end at 60 and stopped.
    Render(50);
    EXPECT_TRUE(source.isPlaying());
}

TEST_F(AudioVoiceTest, TimeFollowsTheClockAndSeeks) {
    AudioVoice source(device.get());
    source.SetClip(ConstantClip(0.5f, 1.0f));
    source.Play();
    Render(12);
    EXPECT_NEAR(source.time(), 0.2f, 1e-5);

    // 0.9 s plus 5 frames is 0.983 s, still inside the clip; two more give 1.017 s, past the end.
    source.SetTime(0.9f);  // 0.1 s left
    Render(5);
    EXPECT_TRUE(source.isPlaying());
    Render(2);
    EXPECT_FALSE(source.isPlaying());

    // While stopped, `time` is where the next start begins; out-of-range is clamped.
    source.SetTime(0.75f);
    EXPECT_NEAR(source.time(), 0.75f, 1e-6);
    // Clamping goes to just below the length, not onto it, so the position still refers to a
    // sample within the clip.
    source.SetTime(5.0f);
    EXPECT_LT(source.time(), 1.0f);
    EXPECT_GT(source.time(), 0.999f);
    source.SetTime(0.5f);
    source.Play();
    Render(3);
    // The start used the position set while stopped: 0.5 s plus 3 frames of 1/60 s.
    EXPECT_NEAR(source.time(), 0.55f, 1e-5);
}

TEST_F(AudioVoiceTest, PauseHoldsThePositionAndUnPauseResumes) {
    AudioVoice source(device.get());
    source.SetClip(ConstantClip(0.5f, 1.0f));
    source.Play();
    Render(6);
    source.Pause();
    EXPECT_FALSE(source.isPlaying());
    // isPlaying is false for paused and stopped voices alike; IsPaused tells them apart.
    EXPECT_TRUE(source.IsPaused());
    std::vector<float> paused = Render(6);
    EXPECT_LT(Rms(paused, 0, kFrameSamples), 1e-6);
    EXPECT_NEAR(source.time(), 0.1f, 1e-5);
    source.UnPause();
    Render(6);
    EXPECT_TRUE(source.isPlaying());
    // 6 frames before the pause and 6 after make 0.2 s; the 6 in between do not count.
    EXPECT_NEAR(source.time(), 0.2f, 1e-5);
}

TEST_F(AudioVoiceTest, PositionalSourceFallsOffLinearlyToMaxDistance) {
    auto clip = ConstantClip(0.5f, 1.0f);
    auto levels = [&](float blend, Vec3 position, float maxDistance) {
        AudioVoice source(device.get());
        source.SetClip(clip);
        source.SetSpatialBlend(blend);
        source.SetMaxDistance(maxDistance);
        source.SetPosition(position);
        source.Play();
        std::vector<float> mixed = Render(4);
        source.Stop();
        Render(1);
        return std::pair{Rms(mixed, 0, kFrameSamples), Rms(mixed, 1, kFrameSamples)};
    };
    // Adds the two sides as power, so the distance effect can be compared apart from the panning.
    auto power = [](std::pair<double, double> lr) {
        return std::sqrt(lr.first * lr.first + lr.second * lr.second);
    };
    auto near = levels(1, {2, 0, 0}, 10);
    auto far = levels(1, {8, 0, 0}, 10);
    EXPECT_GT(near.second, near.first) << "a source to the right is louder on the right";
    // Linear gain is 1 - distance / maxDistance: 0.8 at 2 and 0.2 at 8, a ratio of 4.
    EXPECT_NEAR(power(near) / power(far), 0.8 / 0.2, 0.1);
    EXPECT_LT(power(levels(1, {12, 0, 0}, 10)), 1e-6) << "beyond maxDistance: silent";
    // With a maximum distance of 0 the gain stays 1 even at 8 units, against 0.8 for the near
    // source, so the ratio is 1.25.
    EXPECT_NEAR(power(levels(1, {8, 0, 0}, 0)) / power(near), 1.0 / 0.8, 0.05)
        << "maxDistance 0 does not attenuate";
    auto flat = levels(0, {8, 0, 0}, 10);
    EXPECT_NEAR(flat.first, flat.second, 1e-6) << "blend 0 ignores the position";
}

TEST_F(AudioVoiceTest, SilentOrMissingClipStartsNothing) {
    AudioVoice source(device.get());
    source.Play();
    EXPECT_FALSE(source.isPlaying()) << "no clip";
    source.SetClip(AudioClip::Silent("nothing"));
    source.Play();
    EXPECT_FALSE(source.isPlaying());
    source.PlayDelayed(0.1f);
    EXPECT_FALSE(source.isPlaying());
    // Ten frames outlast the 0.1 s delay, so a delayed start that slipped through would be heard.
    EXPECT_LT(Rms(Render(10), 0), 1e-6);

    AudioVoice homeless(nullptr);
    homeless.SetClip(ConstantClip(0.5f, 1.0f));
    homeless.Play();
    EXPECT_FALSE(homeless.isPlaying()) << "no device";
}

TEST_F(AudioVoiceTest, ChangingTheClipStopsTheSource) {
    AudioVoice source(device.get());
    source.SetClip(ConstantClip(0.5f, 1.0f));
    source.Play();
    Render(2);
    source.SetClip(ConstantClip(0.25f, 1.0f));
    EXPECT_FALSE(source.isPlaying());
    // A new clip does not take over the playback; it has to be started again.
    source.Play();
    std::vector<float> mixed = Render(3);
    EXPECT_TRUE(source.isPlaying());
    // The bound is half the usual 0.1 because the second clip has half the amplitude.
    EXPECT_GT(Rms(mixed, 0, kFrameSamples), 0.05);
}

TEST_F(AudioVoiceTest, SourcesBeyondTheHardwareLimitPlaySilentlyOnTheSameClock) {
    AudioDeviceOptions options;
    options.maxSources = 2;
    Open(options);
    auto clip = ConstantClip(0.5f, 0.25f);
    // Created after Open, which closes the fixture's first device and replaces it with one limited
    // to two sources.
    AudioVoice a(device.get()), b(device.get()), c(device.get());
    // The order decides who gets an OpenAL source: a and b take the two, and c is left to run on
    // the clock alone.
    for (AudioVoice* s : {&a, &b, &c}) {
        s->SetClip(clip);
        s->Play();
    }
    EXPECT_TRUE(a.HasAlSource());
    EXPECT_TRUE(b.HasAlSource());
    EXPECT_FALSE(c.HasAlSource());
    EXPECT_TRUE(c.isPlaying());
    Render(6);
    EXPECT_NEAR(c.time(), 0.1f, 1e-5);
    // 16 frames are 0.267 s against a clip of 0.25 s. Ending also returns the sources of a and b,
    // so c can get one on its next start.
    Render(10);  // 0.267 s: all three ended together
    EXPECT_FALSE(a.isPlaying());
    EXPECT_FALSE(c.isPlaying());
    c.Play();
    EXPECT_TRUE(c.HasAlSource()) << "released sources are reused";
    // The pool still holds two sources, so the one c now has is a reused one.
    EXPECT_EQ(device->Pool().Created(), 2);
}

TEST_F(AudioVoiceTest, SameCallsRenderTheSameSamples) {
    auto run = [&] {
        // Each run gets a new device, so both start with the clock at zero and nothing left over
        // in the mixer.
        Open({});
        auto clip = SineClip(440.0f, 0.3f);
        AudioVoice a(device.get()), b(device.get());
        a.SetClip(clip);
        b.SetClip(clip);
        // An uneven pitch puts read positions between samples, which brings the resampler into the
        // comparison too.
        b.SetPitch(1.37f);
        b.SetLoop(true);
        a.PlayDelayed(0.05f);
        b.Play();
        return Render(40);
    };
    std::vector<float> first = run();
    std::vector<float> second = run();
    ASSERT_EQ(first.size(), second.size());
    // The results must match exactly, with no tolerance. Comparing inside EXPECT_TRUE also keeps a
    // failure from printing the vectors.
    EXPECT_TRUE(first == second);
}

TEST_F(AudioVoiceTest, ClipIsUploadedAgainInANewDeviceAndSourcesSurviveTheirDevice) {
    auto clip = ConstantClip(0.5f, 1.0f);
    // Held by pointer so that the voice can be destroyed below while no device exists.
    auto source = std::make_unique<AudioVoice>(device.get());
    source->SetClip(clip);
    source->Play();
    Render(2);
    device.reset();  // closes under a playing source
    EXPECT_FALSE(source->isPlaying());
    source->Play();  // harmless without a device
    source.reset();

    Open({});
    AudioVoice again(device.get());
    // The same clip object was already used with the closed device, so whatever it uploaded there
    // cannot serve here.
    again.SetClip(clip);
    again.Play();
    EXPECT_GT(Rms(Render(3), 0, kFrameSamples), 0.1);
}

// A file long enough to be streamed: 3 s of 48 kHz stereo float, a sine on the left and a
// slower one on the right, so any misplaced chunk shows.
std::string WriteLongFile(const std::string& dir) {
    const std::string path = dir + "/long.wav";
    SF_INFO info{};
    info.samplerate = kRate;
    info.channels = 2;
    info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
    EXPECT_NE(f, nullptr);
    if (f == nullptr) return path;
    std::vector<float> s;
    for (int i = 0; i < 3 * kRate; ++i) {
        s.push_back(0.4f * std::sin(2.0f * kPi * 440.0f * float(i) / kRate));
        s.push_back(0.3f * std::sin(2.0f * kPi * 110.0f * float(i) / kRate));
    }
    // The count is in frames: 144000 of them take 288000 floats from the vector.
    sf_writef_float(f, s.data(), 3 * kRate);
    sf_close(f);
    return path;
}

TEST_F(AudioVoiceTest, StreamedClipSoundsExactlyLikeTheLoadedOneThroughLoopsAndSeeks) {
    hw::test::ScopedTempDir dir("hw-stream");
    const std::string path = WriteLongFile(dir.string());
    auto loaded = AudioClip::Load(path);
    auto streamed = AudioClip::Open(path);
    ASSERT_TRUE(streamed->IsStreamed());

    // Looping over the end (3 s) and a seek while playing, the same calls on both clips.
    auto run = [&](const std::shared_ptr<AudioClip>& clip, std::vector<float>& times) {
        // A new device per run gives both clips the same starting clock, which a sample-by-sample
        // comparison needs.
        Open({});
        AudioVoice v(device.get());
        v.SetClip(clip);
        v.SetLoop(true);
        v.Play();
        std::vector<float> out = Render(200);  // 3.33 s: wraps once
        times.push_back(v.time());
        // From 2.9 s, 30 frames lead to 3.4 s, which wraps to 0.4 s. For a streamed clip this
        // means dropping what was queued and then crossing the end again.
        v.SetTime(2.9f);
        std::vector<float> more = Render(30);  // over the end again from the seek
        out.insert(out.end(), more.begin(), more.end());
        times.push_back(v.time());
        v.SetLoop(false);
        // From 0.4 s there are 2.6 s left, or 156 frames, so 200 are enough to reach the end once
        // looping is off.
        Render(200);
        // The playing state is stored as 1 or 0 so that it fits in the list of times.
        times.push_back(v.isPlaying() ? 1.0f : 0.0f);
        return out;
    };
    std::vector<float> loadedTimes, streamedTimes;
    const std::vector<float> a = run(loaded, loadedTimes);
    const std::vector<float> b = run(streamed, streamedTimes);
    ASSERT_EQ(a.size(), b.size());
    // Differences are counted rather than asserted one by one, so a misplaced chunk gives one
    // failure with a total instead of thousands.
    size_t differing = 0;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::fabs(a[i] - b[i]) > 1e-6f) ++differing;
    EXPECT_EQ(differing, 0u) << "of " << a.size() << " samples";
    // Two silent outputs would also be equal, so the streamed one must be shown to contain the
    // tone.
    EXPECT_GT(Rms(b, 0), 0.2);
    ASSERT_EQ(streamedTimes.size(), 3u);
    EXPECT_NEAR(streamedTimes[0], loadedTimes[0], 1e-4);
    // 200 frames are 3.333 s, and one wrap of the 3 s file leaves 0.333 s.
    EXPECT_NEAR(streamedTimes[0], 200.0f / 60.0f - 3.0f, 1e-3);
    EXPECT_NEAR(streamedTimes[1], loadedTimes[1], 1e-4);
    EXPECT_EQ(streamedTimes[2], 0.0f) << "without looping it ends at the file's end";
    EXPECT_EQ(loadedTimes[2], 0.0f);
}

}  // namespace
}  // namespace hw::test
