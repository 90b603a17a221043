#pragma once
// Building blocks of the sound synthesizer: a seeded generator, mono render
// buffers that can wrap around (loops), additive tones with envelopes, and
// RBJ biquad filters for shaping noise.
//
// Everything is deterministic: the same binary writes the same samples on
// every run, so generated assets never change unless the tool does.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace soundsynth {

constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;

/// xorshift64*: our own mapping to floats, so every standard library gives the
/// same stream (the std distributions are not specified bit for bit).
class Rng {
  public:
    explicit Rng(uint64_t seed) : state_(seed != 0 ? seed : 0x9E3779B97F4A7C15ull) {}
    uint64_t Next();
    /// Uniform in [0, 1).
    double Uniform() { return double(Next() >> 11) * (1.0 / 9007199254740992.0); }
    double Range(double lo, double hi) { return lo + (hi - lo) * Uniform(); }
    /// Uniform integer in [0, n); 0 when n <= 0.
    int Int(int n) { return n > 0 ? int(Next() % uint64_t(n)) : 0; }
    float Noise() { return float(Uniform() * 2.0 - 1.0); }

  private:
    uint64_t state_;
};

/// A mono render target of fixed length. In a looping buffer whatever spills
/// past the end is added at the start, so tails ring into the beginning exactly
/// as they will when the clip repeats: the seam is continuous by construction.
/// A one-shot buffer drops what falls outside.
class Buffer {
  public:
    Buffer(int64_t frames, bool loop) : data_(size_t(frames > 0 ? frames : 0), 0.0f), loop_(loop) {}
    static Buffer Seconds(double seconds, bool loop) {
        return Buffer(int64_t(seconds * kRate + 0.5), loop);
    }

    void Add(int64_t index, float value);
    int64_t size() const { return int64_t(data_.size()); }
    bool loop() const { return loop_; }
    std::vector<float>& data() { return data_; }
    const std::vector<float>& data() const { return data_; }

  private:
    std::vector<float> data_;
    bool loop_;
};

/// One partial of a tone: frequency ratio to the fundamental, amplitude, and an
/// extra exponential decay (per second) so bright partials die first.
struct Partial {
    double ratio = 1.0;
    double amp = 1.0;
    double decayPerSec = 0.0;
};

/// An additive voice. The envelope rises over `attackSec` (a smooth curve, no
/// click), falls with time constant `decaySec` towards `sustain`, and after
/// the note's duration fades out over `releaseSec`.
struct Instrument {
    std::vector<Partial> partials;  // none: a plain sine
    double attackSec = 0.005;
    double decaySec = 0.3;
    double sustain = 0.0;
    double releaseSec = 0.05;
    double vibratoHz = 0.0;
    double vibratoDepth = 0.0;  // fraction of the frequency
    double vibratoDelaySec = 0.0;
};

struct Note {
    double startSec = 0.0;
    double durSec = 0.1;
    double freqHz = 440.0;
    double gain = 1.0;
    /// Frequency ratio reached at the end of the note (exponential glide); 1 = steady.
    double glideTo = 1.0;
};

/// Renders one note into `buffer` (mixing, not replacing).
void AddTone(Buffer& buffer, const Instrument& instrument, const Note& note);

/// Mixes a prepared sample (a drum hit) at `startSec`.
void AddSample(Buffer& buffer, const std::vector<float>& sample, double startSec, double gain);

/// RBJ cookbook biquad, direct form I.
class Biquad {
  public:
    enum class Type { LowPass, HighPass, BandPass };
    Biquad(Type type, double cutoffHz, double q);
    float Process(float x);

  private:
    double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
    double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

/// Filters a buffer in place. A looping buffer is run through twice and only
/// the second pass is kept, so the filter state at the seam is the steady one.
void Filter(Buffer& buffer, Biquad filter);

/// `durSec` of filtered white noise with an attack ramp and exponential decay.
std::vector<float> NoiseBurst(Rng& rng, double durSec, Biquad filter, double attackSec,
                              double decaySec);

double MidiToHz(double midi);
float Peak(const std::vector<float>& samples);
/// Scales so the largest magnitude is `peak` (nothing happens to silence).
void Normalize(std::vector<float>& samples, float peak);
/// Drops the silent end of a one-shot and fades the last `fadeSec` so the cut is clean.
void TrimTail(std::vector<float>& samples, float threshold, double fadeSec);

}  // namespace soundsynth
