/*
 * Mixes additive tones, filtered noise and prepared samples into mono buffers, then finishes the
 * clip. AddTone and AddSample both write through Buffer::Add, which decides whether a frame
 * outside the buffer wraps or is dropped, so neither handles loops itself. NoiseBurst shapes Rng
 * output with a Biquad and returns a plain vector that AddSample can place. Normalize and TrimTail
 * both measure against Peak and work in place on finished samples.
 */
#include "Dsp.h"

#include <algorithm>
#include <cmath>

namespace soundsynth {

// A zero state would stay zero through these shifts, so the stream relies on the constructor
// replacing a zero seed.
uint64_t Rng::Next() {
    state_ ^= state_ >> 12;
    state_ ^= state_ << 25;
    state_ ^= state_ >> 27;
    return state_ * 0x2545F4914F6CDD1Dull;
}

void Buffer::Add(int64_t index, float value) {
    const int64_t n = size();
    if (n == 0) return;
    if (index >= 0 && index < n) {
        data_[size_t(index)] += value;
    } else if (loop_) {
        // The second modulo handles negative indices, whose C++ remainder is negative: with n =
        // 100, index -30 gives -30, then 70, while 250 gives 50.
        data_[size_t(((index % n) + n) % n)] += value;
    }
}

void AddTone(Buffer& buffer, const Instrument& instrument, const Note& note) {
    // The 1 ms floor keeps the division by release below defined when an instrument has no
    // release.
    const double release = std::max(instrument.releaseSec, 0.001);
    const double dur = std::max(note.durSec, 0.0);
    const int64_t start = std::llround(note.startSec * kRate);
    const int64_t frames = int64_t((dur + release) * kRate);
    const double nyquistGuard = 0.45 * kRate;
    // A non-positive ratio counts as 1, whose logarithm of 0 switches the glide off.
    const double logGlide = std::log(note.glideTo > 0.0 ? note.glideTo : 1.0);
    const double decayMul =
        instrument.decaySec > 0.0 ? std::exp(-1.0 / (instrument.decaySec * kRate)) : 1.0;

    struct PartialState {
        double phase = 0.0;  // in cycles, kept in [0, 1) for precision over long notes
        double amp = 0.0;
        double mul = 1.0;
        double ratio = 1.0;
    };
    std::vector<PartialState> partials;
    for (const Partial& p : instrument.partials) {
        partials.push_back({0.0, p.amp, std::exp(-p.decayPerSec / kRate), p.ratio});
    }
    if (partials.empty()) partials.push_back({0.0, 1.0, 1.0, 1.0});

    double body = 1.0;  // the decaying part of the envelope, 1 at the peak
    for (int64_t i = 0; i < frames; ++i) {
        const double t = double(i) / kRate;
        double env = 1.0;
        if (t < instrument.attackSec) {
            const double s = std::sin(0.5 * kPi * t / instrument.attackSec);
            env = s * s;
        }
        // Only the part above sustain decays: sustain 0.2 with body at 0.5 gives 0.6. Body also
        // shrinks during the attack, so a slow attack peaks below 1.
        env *= instrument.sustain + (1.0 - instrument.sustain) * body;
        body *= decayMul;
        if (t > dur) {
            const double r = 1.0 - (t - dur) / release;
            env *= r > 0.0 ? r * r : 0.0;
        }

        double freq = note.freqHz;
        // Interpolating the logarithm makes the glide even in pitch: glideTo 2 is at about 1.414
        // times the frequency halfway through, and the target holds during the release.
        if (logGlide != 0.0 && dur > 0.0) freq *= std::exp(logGlide * std::min(t / dur, 1.0));
        if (instrument.vibratoDepth > 0.0 && t > instrument.vibratoDelaySec) {
            const double ramp = std::min(1.0, (t - instrument.vibratoDelaySec) / 0.15);
            freq *= 1.0 +
                    ramp * instrument.vibratoDepth * std::sin(2.0 * kPi * instrument.vibratoHz * t);
        }

        double sum = 0.0;
        for (PartialState& p : partials) {
            const double f = freq * p.ratio;
            // Partials at or above 19845 Hz are muted before they can alias, but their phase and
            // decay still advance, so they re-enter in step if a glide brings them back down.
            if (f < nyquistGuard) sum += p.amp * std::sin(2.0 * kPi * p.phase);
            // Accumulating phase step by step keeps the wave continuous while glide and vibrato
            // change the frequency.
            p.phase += f / kRate;
            p.phase -= std::floor(p.phase);
            p.amp *= p.mul;
        }
        buffer.Add(start + i, float(note.gain * env * sum));
    }
}

void AddSample(Buffer& buffer, const std::vector<float>& sample, double startSec, double gain) {
    const int64_t start = std::llround(startSec * kRate);
    for (size_t i = 0; i < sample.size(); ++i) {
        buffer.Add(start + int64_t(i), float(gain) * sample[i]);
    }
}

Biquad::Biquad(Type type, double cutoffHz, double q) {
    // The clamp keeps w0 strictly between 0 and pi, so alpha stays positive and a0 above 1.
    const double w0 = 2.0 * kPi * std::clamp(cutoffHz, 1.0, 0.49 * kRate) / kRate;
    const double cosw = std::cos(w0);
    const double alpha = std::sin(w0) / (2.0 * std::max(q, 0.05));
    double b0 = 0, b1 = 0, b2 = 0;
    switch (type) {
        case Type::LowPass:
            b0 = (1.0 - cosw) / 2.0;
            b1 = 1.0 - cosw;
            b2 = b0;
            break;
        case Type::HighPass:
            b0 = (1.0 + cosw) / 2.0;
            b1 = -(1.0 + cosw);
            b2 = b0;
            break;
        case Type::BandPass:
            b0 = alpha;
            b1 = 0.0;
            b2 = -alpha;
            break;
    }
    const double a0 = 1.0 + alpha;
    b0_ = b0 / a0;
    b1_ = b1 / a0;
    b2_ = b2 / a0;
    a1_ = -2.0 * cosw / a0;
    a2_ = (1.0 - alpha) / a0;
}

float Biquad::Process(float x) {
    // History is kept in double; only the returned value is rounded to float, so rounding doesn't
    // feed back.
    const double y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    x2_ = x1_;
    x1_ = x;
    y2_ = y1_;
    y1_ = y;
    return float(y);
}

void Filter(Buffer& buffer, Biquad filter) {
    std::vector<float>& data = buffer.data();
    if (buffer.loop()) {
        // Output is discarded here and the data left untouched; this pass only primes the filter's
        // history.
        for (float x : data) filter.Process(x);
    }
    for (float& x : data) x = filter.Process(x);
}

// The filter is a copy, so its history starts as passed, but rng is shared: one draw per frame
// shifts what later callers get.
std::vector<float> NoiseBurst(Rng& rng, double durSec, Biquad filter, double attackSec,
                              double decaySec) {
    const size_t frames = size_t(durSec * kRate);
    std::vector<float> out(frames);
    const double decayMul = decaySec > 0.0 ? std::exp(-1.0 / (decaySec * kRate)) : 1.0;
    double body = 1.0;
    for (size_t i = 0; i < frames; ++i) {
        const double t = double(i) / kRate;
        double env = body;
        if (t < attackSec) env *= t / attackSec;
        // The fade over the last 10% keeps a truncated tail from clicking.
        const double left = double(frames - i) / double(frames);
        if (left < 0.1) env *= left / 0.1;
        out[i] = float(env) * filter.Process(rng.Noise());
        body *= decayMul;
    }
    return out;
}

double MidiToHz(double midi) {
    return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0);
}

float Peak(const std::vector<float>& samples) {
    float peak = 0.0f;
    for (float x : samples) peak = std::max(peak, std::fabs(x));
    return peak;
}

void Normalize(std::vector<float>& samples, float peak) {
    const float current = Peak(samples);
    if (current <= 0.0f) return;
    const float scale = peak / current;
    for (float& x : samples) x *= scale;
}

void TrimTail(std::vector<float>& samples, float threshold, double fadeSec) {
    // The threshold is relative to the peak, so trimming doesn't depend on whether Normalize ran
    // first.
    const float limit = threshold * Peak(samples);
    size_t last = 0;
    for (size_t i = 0; i < samples.size(); ++i) {
        if (std::fabs(samples[i]) > limit) last = i;
    }
    const size_t fade = size_t(fadeSec * kRate);
    // With last = 1000 and fade = 441, a long clip is cut to 1441 samples and the fade starts at
    // index 1000 with gain 1, so the last loud sample keeps its level.
    samples.resize(std::min(samples.size(), last + fade));
    const size_t from = samples.size() > fade ? samples.size() - fade : 0;
    for (size_t i = from; i < samples.size(); ++i) {
        const double x = double(samples.size() - i) / double(samples.size() - from);
        samples[i] *= float(x * x);
    }
}

}  // namespace soundsynth
