// The device's clock and its WAV recording: exactly the samples of the frame
// times given, whatever their sizes.

#include <gtest/gtest.h>
#include <sndfile.h>
#include <unistd.h>

#include <filesystem>
#include <numeric>

#include "AudioTestSupport.h"
#include "support/ScopedTempDir.h"

namespace hw::test {
namespace {

namespace fs = std::filesystem;

// Frame times are fed to the device, and its clock, its last mixed frame and the WAV file it
// records are checked against each other. SetUp opens a device without a recording; OpenRecording
// replaces it with one that writes to a path, and resetting the device completes that file.
// ReadWav then loads the result through libsndfile, independently of the engine. The null-device
// test stands outside the fixture because it needs two devices alive at once.
class AudioDeviceTest : public LoopbackTest {
  protected:
    void SetUp() override { LoopbackTest::SetUp(); }
    // The recording is finished when the device closes, before its folder goes.
    void TearDown() override { device.reset(); }

    void OpenRecording(const fs::path& path) {
        AudioDeviceOptions options;
        options.wavOutPath = path.string();
        // Open closes the previous device first and sets headless and the sample rate itself, so
        // the path is enough here.
        Open(options);
    }

    static std::vector<float> ReadWav(const fs::path& path, SF_INFO& info) {
        // libsndfile expects a zeroed format when opening for reading, and callers pass in an
        // uninitialised struct.
        info = {};
        SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
        EXPECT_NE(file, nullptr) << path << ": " << sf_strerror(nullptr);
        if (file == nullptr) return {};
        std::vector<float> samples(size_t(info.frames * info.channels));
        sf_readf_float(file, samples.data(), info.frames);
        sf_close(file);
        return samples;
    }

    hw::test::ScopedTempDir tmp{"hw-audio-out"};
    const fs::path dir = tmp.path();
};

TEST_F(AudioDeviceTest, RecordsExactlyTheSamplesOfTheFrameTimes) {
    struct Case {
        const char* name;
        std::vector<float> frames;
        // At 1/144 s a frame is 333.33 samples, so the fraction has to carry over to reach 48000.
        // The hitch gives 800 + 96000 + 800 = 97600. The ragged times add up to about 0.5665 s,
        // close to the whole number 27192, where float rounding decides the last sample, so that
        // row is computed.
        int64_t expected;  // -1: floor(sum x 48000) computed here
    } cases[] = {
        {"fixed 1/60 for one second", std::vector<float>(60, 1.0f / 60.0f), 48000},
        {"1/144 for one second", std::vector<float>(144, 1.0f / 144.0f), 48000},
        {"ragged", {0.016f, 0.0171f, 0.0333f, 0.0f, 0.5f, 0.0001f}, -1},
        {"long hitch", {1.0f / 60.0f, 2.0f, 1.0f / 60.0f}, 97600},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.expected < 0) {
            // The 0.0 start value makes accumulate add in double; a float start would round after
            // every addition.
            double sum = std::accumulate(c.frames.begin(), c.frames.end(), 0.0);
            c.expected = int64_t(std::floor(sum * kRate + 1e-6));
        }
        // The cases share one path, so each recording must replace the one before it; the reset at
        // the end of the loop body has closed that one by then.
        fs::path path = dir / "out.wav";
        OpenRecording(path);
        AudioVoice tone(device.get());
        tone.SetClip(ConstantClip(0.5f, 0.5f));
        // The clip lasts 0.5 s and the longest case over 2 s, so without looping the tone would
        // run out.
        tone.SetLoop(true);
        tone.Play();
        int64_t mixed = 0;
        for (float dt : c.frames) {
            device->Render(dt);
            // LastFrame holds interleaved stereo, hence the division by 2. A frame time of 0 may
            // add nothing.
            mixed += int64_t(device->LastFrame().size() / 2);
        }
        EXPECT_EQ(mixed, c.expected);
        EXPECT_EQ(device->ClockSamples(), c.expected);
        // The tone is still alive here, so this also closes a device under a playing voice.
        device.reset();  // finalizes the file

        SF_INFO info;
        std::vector<float> samples = ReadWav(path, info);
        EXPECT_EQ(info.frames, c.expected);
        EXPECT_EQ(info.samplerate, kRate);
        EXPECT_EQ(info.channels, 2);
        if (info.frames > 1000) {
            EXPECT_GT(Rms(samples, 0, 500, 1000), 0.1) << "the tone is in it";
        }
    }
}

TEST_F(AudioDeviceTest, RecordingIsReadableBeforeItIsClosedAndMatchesTheMix) {
    fs::path path = dir / "live.wav";
    OpenRecording(path);
    AudioVoice tone(device.get());
    tone.SetClip(SineClip(440.0f, 1.0f));
    tone.Play();
    std::vector<float> mixed = Render(10);
    // This counts sample frames, not rendered ones: 10 x 800 = 8000.
    EXPECT_EQ(device->WrittenFrames(), 8000);

    SF_INFO info;
    // The device is still open and recording, so the length in the file's header must already be
    // up to date for a second reader.
    std::vector<float> samples = ReadWav(path, info);
    ASSERT_EQ(info.frames, 8000);
    ASSERT_EQ(samples.size(), mixed.size());
    // The tolerance of 1/16384 equals two steps of a 16-bit sample.
    for (size_t i = 0; i < samples.size(); ++i)
        ASSERT_NEAR(samples[i], mixed[i], 1.0 / 16384) << "value " << i;
}

TEST_F(AudioDeviceTest, UnwritableRecordingIsLoggedAndPlaybackGoesOn) {
    fs::path path = dir / "no" / "such" / "dir.wav";
    // The capture comes before the open because the complaint is expected while the device is
    // being constructed.
    LogCapture log;
    OpenRecording(path);
    std::vector<std::string> lines = log.Lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(path.string()), std::string::npos) << lines[0];
    AudioVoice tone(device.get());
    tone.SetClip(ConstantClip(0.5f, 1.0f));
    tone.Play();
    EXPECT_GT(Rms(Render(2), 0, kFrameSamples), 0.1);
    // The two frames above were audible, yet none of them may be counted as written.
    EXPECT_EQ(device->WrittenFrames(), 0);
}

TEST_F(AudioDeviceTest, ListenerGainSilencesWithoutStopping) {
    AudioVoice tone(device.get());
    tone.SetClip(ConstantClip(0.5f, 1.0f));
    tone.Play();
    // Six frames out of a 60-frame clip are rendered in this test, so the voice cannot have ended
    // by itself when isPlaying is checked.
    device->SetListenerGain(0);
    EXPECT_LT(Rms(Render(3), 0, kFrameSamples), 1e-6);
    EXPECT_TRUE(tone.isPlaying());
    device->SetListenerGain(1);
    EXPECT_GT(Rms(Render(3), 0, kFrameSamples), 0.1);
}

TEST(AudioDeviceModes, ASecondDeviceIsNullAndItsSourcesStillKeepTime) {
    if (!AudioDevice::LoopbackAvailable()) GTEST_SKIP() << "OpenAL has no ALC_SOFT_loopback here";
    AudioDevice first;
    // Created after the first device, so that just the second one's fallback is counted.
    LogCapture log;
    AudioDevice second;
    EXPECT_EQ(second.Mode(), AudioDeviceMode::Null);
    EXPECT_EQ(log.Lines().size(), 1u);
    AudioVoice source(&second);
    source.SetClip(ConstantClip(0.5f, 0.2f));
    source.SetPitch(2.0f);
    source.Play();
    EXPECT_FALSE(source.HasAlSource());
    // Three frames are 0.05 s of device time, and pitch 2 doubles that to 0.1 s of clip position,
    // without any mixing taking place.
    second.Render(kFrame * 3);
    EXPECT_NEAR(source.time(), 0.1f, 1e-5);
    second.Render(kFrame * 3);
    EXPECT_FALSE(source.isPlaying()) << "0.2 s at pitch 2 is over after 0.1 s";
    EXPECT_TRUE(second.LastFrame().empty());
}

}  // namespace
}  // namespace hw::test
