#pragma once
// The audio output and its clock.
//
// Modes:
//  - System: the platform's default device plays in real time (a window).
//  - Loopback: headless, or when no system device opens. OpenAL mixes into our
//    own buffer; each Render(frameSeconds) mixes exactly the samples of that
//    frame (the fractional remainder carries over, so after any number of frames
//    the total is floor(sum of frame times x rate)). Play positions therefore
//    follow the engine's clock and every run produces the same samples, which
//    can be kept in a WAV file.
//  - Null: nothing opened at all; sources play silently on the same clock.
//
// Only one device can be open at a time: it owns the process's current OpenAL
// context. Main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSourcePool.h"
#include "engine/core/Math.h"

namespace hw {

class AudioVoice;
class WavWriter;

enum class AudioDeviceMode { System, Loopback, Null };

struct AudioDeviceOptions {
    /// Headless runs never try the system device.
    bool headless = true;
    /// Loopback mixing rate (the system device picks its own).
    int sampleRate = 48000;
    /// When not empty and the device is a loopback one, every rendered sample is
    /// written to this WAV file (16-bit stereo), finalized when the device closes.
    std::string wavOutPath;
    /// Upper bound on OpenAL sources; voices beyond it play silently.
    int maxSources = 255;
};

class AudioDevice {
  public:
    /// Opens the best device the options allow; never fails (Null as the last resort).
    explicit AudioDevice(const AudioDeviceOptions& options = {});
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    /// Whether this OpenAL implementation offers loopback devices at all.
    static bool LoopbackAvailable();
    /// Serial number of the device whose context is current (0: none). Clips use
    /// it to tell whether their buffer still exists.
    static uint64_t CurrentSerial();

    AudioDeviceMode Mode() const { return mode_; }
    int SampleRate() const { return sampleRate_; }
    int Channels() const { return 2; }

    /// Advances the audio clock by one frame: starts the delayed sources that
    /// fall due (at their exact sample in loopback mode), mixes the frame's
    /// samples (loopback), and updates the state of sources whose clip ended.
    void Render(float frameSeconds);

    /// The audio clock, in samples at SampleRate() and in seconds.
    int64_t ClockSamples() const { return clock_; }
    double ClockSeconds() const { return double(clock_) / double(sampleRate_); }

    /// Interleaved stereo samples (-1..1) mixed by the last Render; empty unless
    /// loopback.
    const std::vector<float>& LastFrame() const { return lastFrame_; }
    /// Sample frames written to the WAV file so far.
    int64_t WrittenFrames() const;
    /// Finalizes the WAV file now (it is also done when the device closes).
    void CloseOutput();

    /// The listener positional sources are heard from (2D sources ignore it).
    void SetListenerPosition(Vec3 position);
    /// Master gain (0 silences every source without stopping any).
    void SetListenerGain(float gain);

    AudioSourcePool& Pool() { return pool_; }

  private:
    friend class AudioVoice;

    bool OpenSystem();
    bool OpenLoopback();
    bool CreateContext(const int* attributes);
    void Close();
    void Mix(int64_t frames);
    void Register(AudioVoice* source);
    void Unregister(AudioVoice* source);

    AudioDeviceMode mode_ = AudioDeviceMode::Null;
    int sampleRate_ = 48000;
    // The OpenAL device, context and loopback render call; defined in AudioDevice.cpp so that
    // this header does not include OpenAL.
    struct Alc;
    std::unique_ptr<Alc> alc_;
    uint64_t serial_ = 0;
    bool floatOutput_ = true;

    double clockSeconds_ = 0;  // sum of frame times; the sample clock is derived from it
    int64_t clock_ = 0;        // samples rendered (or, without loopback, elapsed)
    std::vector<float> lastFrame_;
    std::vector<int16_t> shortScratch_;
    std::unique_ptr<WavWriter> wav_;

    AudioSourcePool pool_;
    std::vector<AudioVoice*> sources_;  // registration order: deterministic start order
};

}  // namespace hw
