// Decoding clips from files, building them from samples, and the silent
// fallback for anything that cannot be decoded.

#include <gtest/gtest.h>
#include <sndfile.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "AudioTestSupport.h"
#include "support/ScopedTempDir.h"

namespace hw::test {
namespace {

namespace fs = std::filesystem;

// Sound files are written with libsndfile into a temporary folder, read back through AudioClip,
// and compared with the signal they were made from. Write supplies the files, and the tests
// recompute its sine to know what a decoded sample should be. Failure is expected to give a
// non-null silent clip plus one log line, so a LogCapture has to exist before the call it
// observes. The streaming test uses an eagerly loaded clip as its reference. The last test leaves
// this fixture for the loopback one and listens to a clip made from samples.
class AudioClipTest : public ::testing::Test {
  protected:
    // A file of `frames` frames of a 300 Hz sine (left) and its negation (right).
    fs::path Write(const std::string& name, int format, int channels, int rate, int frames) {
        fs::path path = dir / name;
        SF_INFO info{};
        info.samplerate = rate;
        info.channels = channels;
        info.format = format;
        // When writing, libsndfile takes the rate, channel count and format from info, so these
        // must be filled in before the open.
        SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
        EXPECT_NE(file, nullptr) << sf_strerror(nullptr);
        // An ASSERT cannot be used in a function that returns a value, so the failure is recorded
        // above and the function leaves by hand before using the null handle.
        if (file == nullptr) return path;
        std::vector<float> samples;
        for (int i = 0; i < frames; ++i) {
            float v = 0.5f * std::sin(2.0f * kPi * 300.0f * float(i) / float(rate));
            samples.push_back(v);
            if (channels == 2) samples.push_back(-v);
        }
        sf_writef_float(file, samples.data(), frames);
        // Closing completes the file on disk; the caller reads it back by path straight
        // afterwards.
        sf_close(file);
        return path;
    }

    hw::test::ScopedTempDir tmp{"hw-audio-clip"};
    // Members are initialised in declaration order, so tmp has to stay above dir.
    const fs::path dir = tmp.path();
};

TEST_F(AudioClipTest, DecodesWavAndOggInMonoAndStereo) {
    struct Case {
        const char* name;
        int format;
        int channels;
        int rate;
        // A 16-bit step is 1/32768, about 3e-5, so 1e-4 allows roughly three steps. Float WAV
        // keeps the values themselves, while Vorbis is lossy and gets a tenth of the 0.5
        // amplitude.
        float tolerance;  // per sample, against the written signal
    } cases[] = {
        {"mono16.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 44100, 1e-4f},
        {"stereo16.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 2, 48000, 1e-4f},
        {"stereoFloat.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 2, 22050, 1e-6f},
        {"mono.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 1, 44100, 0.05f},
        {"stereo.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 2, 48000, 0.05f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Half a second in frames, for example 22050 at 44100 Hz. The rates are even, so the
        // length is exactly 0.5 s.
        int frames = c.rate / 2;
        auto clip = AudioClip::Load(Write(c.name, c.format, c.channels, c.rate, frames).string());
        ASSERT_FALSE(clip->IsSilent());
        EXPECT_EQ(clip->frequency(), c.rate);
        EXPECT_EQ(clip->channels(), c.channels);
        EXPECT_EQ(clip->samples(), frames);
        EXPECT_NEAR(clip->length(), 0.5f, 1e-6f);
        // This has to be an ASSERT, because the loop below indexes up to frame 1099 without
        // checking the size.
        ASSERT_EQ(clip->Data().size(), size_t(frames * c.channels));
        // Compare a stretch away from the edges (Vorbis smears the first samples).
        for (int i = 1000; i < 1100; ++i) {
            float expected = 0.5f * std::sin(2.0f * kPi * 300.0f * float(i) / float(c.rate));
            // Samples are interleaved: frame 1000 of a stereo clip is values 2000 (left) and 2001
            // (right). The right one is negated, so swapped channels would fail.
            ASSERT_NEAR(clip->Data()[size_t(i * c.channels)], expected, c.tolerance) << i;
            if (c.channels == 2) {
                ASSERT_NEAR(clip->Data()[size_t(i * 2 + 1)], -expected, c.tolerance) << i;
            }
        }
    }
}

TEST_F(AudioClipTest, UndecodableFilesGiveASilentClipAndOneLogLine) {
    // The unnamed streams close at the end of their statements, so both files are finished before
    // they are loaded.
    std::ofstream(dir / "text.wav") << "this is not audio";
    std::ofstream(dir / "empty.ogg");
    fs::path quad = Write("quad.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 4, 48000, 100);
    for (fs::path path : {dir / "missing.wav", dir / "text.wav", dir / "empty.ogg", quad}) {
        SCOPED_TRACE(path.string());
        // A new capture per path restarts the count, so one line is expected for each file rather
        // than for the whole loop.
        LogCapture log;
        auto clip = AudioClip::Load(path.string());
        ASSERT_NE(clip, nullptr);
        EXPECT_TRUE(clip->IsSilent());
        EXPECT_EQ(clip->length(), 0.0f);
        std::vector<std::string> lines = log.Lines();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find(path.string()), std::string::npos) << lines[0];
    }
}

TEST_F(AudioClipTest, LongFilesAreStreamedWithTheHeadersLengthAndTheSameSamples) {
    // Two seconds of 48 kHz stereo float WAV is well above the size decoded up front.
    fs::path path = Write("long.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 2, 48000, 96000);
    // Load decodes the whole file whatever its size, while Open may choose to stream; the same
    // file through both gives a reference to compare with.
    auto eager = AudioClip::Load(path.string());
    auto streamed = AudioClip::Open(path.string());
    EXPECT_FALSE(eager->IsStreamed());
    ASSERT_TRUE(streamed->IsStreamed());
    EXPECT_EQ(streamed->frequency(), 48000);
    EXPECT_EQ(streamed->channels(), 2);
    EXPECT_EQ(streamed->samples(), 96000);
    EXPECT_FLOAT_EQ(streamed->length(), 2.0f);
    EXPECT_FALSE(streamed->IsSilent());
    // Asking a streamed clip for its data must give the full 192000 values. The file holds floats,
    // so exact equality can be demanded.
    EXPECT_EQ(streamed->Data(), eager->Data());

    // A short file is decoded at once; a file that breaks after it was opened gives no samples.
    fs::path shortOne = Write("short.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 8000, 800);
    EXPECT_FALSE(AudioClip::Open(shortOne.string())->IsStreamed());
    auto broken = AudioClip::Open(path.string());
    ASSERT_TRUE(broken->IsStreamed());
    // The file is overwritten after Open succeeded, so the failure can first show up in Data().
    // The comparison with the eager clip is already done, and the capture starts afterwards to
    // count just that one line.
    std::ofstream(path, std::ios::trunc) << "no longer audio";
    LogCapture log;
    EXPECT_TRUE(broken->Data().empty());
    EXPECT_EQ(log.Lines().size(), 1u);
}

TEST_F(AudioClipTest, FromSamplesChecksItsShape) {
    // 2400 values over 2 channels are 1200 frames, and 1200 / 24000 Hz is 0.05 s.
    auto stereo = AudioClip::FromSamples("blip", 24000, 2, std::vector<float>(2400, 0.1f));
    EXPECT_EQ(stereo->samples(), 1200);
    EXPECT_EQ(stereo->channels(), 2);
    EXPECT_NEAR(stereo->length(), 0.05f, 1e-7f);

    struct Case {
        int frequency, channels;
        size_t values;
    } bad[] = {{0, 1, 100}, {48000, 3, 99}, {48000, 2, 101}, {-5, 1, 10}};
    // Each row breaks one rule: a zero rate, three channels (99 does divide by 3), an odd value
    // count that leaves half a stereo frame, and a negative rate.
    for (const Case& c : bad) {
        LogCapture log;
        auto clip = AudioClip::FromSamples("bad", c.frequency, c.channels,
                                           std::vector<float>(c.values, 0.1f));
        EXPECT_TRUE(clip->IsSilent()) << c.frequency << " Hz, " << c.channels << " channels";
        EXPECT_EQ(log.Lines().size(), 1u);
    }
}

using LoadedClipTest = LoopbackTest;

TEST_F(LoadedClipTest, DecodedStereoClipPlaysBothChannels) {
    std::vector<float> samples;
    for (int i = 0; i < kRate / 4; ++i) {
        samples.push_back(0.5f);  // left only
        samples.push_back(0.0f);
    }
    AudioVoice source(device.get());
    source.SetClip(AudioClip::FromSamples("left", kRate, 2, std::move(samples)));
    source.Play();
    std::vector<float> mixed = Render(6);
    // The first 800 frames are skipped while the gain ramps in. The right side is held to under
    // half of the left instead of to zero, which leaves room for some spill in the mix.
    EXPECT_GT(Rms(mixed, 0, kFrameSamples), 0.2);
    EXPECT_LT(Rms(mixed, 1, kFrameSamples), Rms(mixed, 0, kFrameSamples) * 0.5);
    // The clip has 12000 frames, and 6 + 10 device frames of 800 make 12800, so it has ended by
    // now.
    Render(10);
    EXPECT_FALSE(source.isPlaying());
}

}  // namespace
}  // namespace hw::test
