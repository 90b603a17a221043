#pragma once
// Shared helpers of the audio suites: a loopback device per test, synthesized
// clips, and measurements over rendered interleaved stereo samples.

#include <gtest/gtest.h>
#include <spdlog/sinks/ringbuffer_sink.h>
#include <spdlog/spdlog.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioVoice.h"

namespace hw::test {

inline constexpr int kRate = 48000;
inline constexpr float kFrame = 1.0f / 60.0f;
inline constexpr int kFrameSamples = kRate / 60;

inline std::shared_ptr<AudioClip> ConstantClip(float value, float seconds, int rate = kRate) {
    return AudioClip::FromSamples("constant", rate, 1,
                                  std::vector<float>(size_t(seconds * rate), value));
}

inline std::shared_ptr<AudioClip> SineClip(float hz, float seconds, float amplitude = 0.5f) {
    std::vector<float> samples(size_t(seconds * kRate));
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] = amplitude * std::sin(2.0f * kPi * hz * float(i) / kRate);
    return AudioClip::FromSamples("sine", kRate, 1, std::move(samples));
}

/// RMS of one channel (0 left, 1 right) of interleaved stereo samples.
inline double Rms(const std::vector<float>& stereo, int channel, size_t from = 0,
                  size_t to = SIZE_MAX) {
    to = std::min(to, stereo.size() / 2);
    if (to <= from) return 0;
    double sum = 0;
    for (size_t i = from; i < to; ++i)
        sum += double(stereo[2 * i + channel]) * stereo[2 * i + channel];
    return std::sqrt(sum / double(to - from));
}

/// Index of the first frame whose left sample is audible, or -1.
inline long FirstAudible(const std::vector<float>& stereo, float threshold = 1e-3f) {
    for (size_t i = 0; i < stereo.size() / 2; ++i)
        if (std::fabs(stereo[2 * i]) > threshold) return long(i);
    return -1;
}

/// Rising zero crossings of the left channel per second.
inline double FrequencyOf(const std::vector<float>& stereo) {
    size_t frames = stereo.size() / 2;
    int crossings = 0;
    for (size_t i = 1; i < frames; ++i)
        if (stereo[2 * (i - 1)] < 0 && stereo[2 * i] >= 0) ++crossings;
    return crossings * double(kRate) / double(frames);
}

/// A loopback device for each test; skips when OpenAL offers no loopback.
class LoopbackTest : public ::testing::Test {
  protected:
    void SetUp() override { Open({}); }

    void Open(AudioDeviceOptions options) {
        device.reset();
        if (!AudioDevice::LoopbackAvailable())
            GTEST_SKIP() << "OpenAL has no ALC_SOFT_loopback here: audio rendering not testable";
        options.headless = true;
        options.sampleRate = kRate;
        device = std::make_unique<AudioDevice>(options);
        if (device->Mode() != AudioDeviceMode::Loopback)
            GTEST_SKIP() << "the OpenAL loopback device did not open";
    }

    /// Renders `frames` frames of `dt` and returns all their samples.
    std::vector<float> Render(int frames, float dt = kFrame) {
        std::vector<float> all;
        for (int i = 0; i < frames; ++i) {
            device->Render(dt);
            all.insert(all.end(), device->LastFrame().begin(), device->LastFrame().end());
        }
        return all;
    }

    std::unique_ptr<AudioDevice> device;
};

/// Captures the default logger's lines while alive.
class LogCapture {
  public:
    LogCapture() : sink_(std::make_shared<spdlog::sinks::ringbuffer_sink_mt>(64)) {
        previous_ = spdlog::default_logger();
        auto logger = std::make_shared<spdlog::logger>("capture", sink_);
        logger->set_pattern("%v");
        spdlog::set_default_logger(logger);
    }
    ~LogCapture() { spdlog::set_default_logger(previous_); }
    std::vector<std::string> Lines() { return sink_->last_formatted(); }

  private:
    std::shared_ptr<spdlog::sinks::ringbuffer_sink_mt> sink_;
    std::shared_ptr<spdlog::logger> previous_;
};

}  // namespace hw::test
