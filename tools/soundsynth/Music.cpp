/*
 * Renders one of three looping stereo tracks by arranging notes in a major key and synthesising
 * each into mono stems. A style supplies tempo, chord progressions, lead sound and patterns, and
 * one random generator seeded from it feeds the drum kit, then the melodies, then the hat levels,
 * so the order of those calls decides what is heard. Notes are held as scale degrees and
 * eighth-note positions until the last moment, when DegreeToMidi and Clock turn them into pitch
 * and seconds. The stems are loops exactly 32 bars long, which are panned together, given a lead
 * echo, filtered, normalised and finally rotated to a quieter seam.
 */
#include "Music.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <string>

#include "Dsp.h"

namespace soundsynth {
namespace {

using BQ = Biquad::Type;

// Form: four 8-bar sections A B A C. The last bar of C ends on the dominant
// with a drum fill, which resolves into bar 1 when the track wraps.
constexpr int kBarsPerSection = 8;
constexpr int kSections = 4;
// 32 bars of four beats make 128 beats, which is about 61.9 s at 124 bpm, 68.6 s at 112 and 76.8 s
// at 100.
constexpr int kBars = kBarsPerSection * kSections;
// Semitones above the tonic for degrees 0 to 6. Degrees count from zero throughout, so 4 is the
// fifth and 7 is the tonic an octave up.
constexpr int kMajor[7] = {0, 2, 4, 5, 7, 9, 11};
constexpr float kMasterPeak = 0.70f;  // about -3 dBFS, room for Vorbis overshoot

using Progression = std::array<int, kBarsPerSection>;  // chord root per bar, scale degree

enum class Comp { Arpeggio, PadAndStabs, Offbeat };
enum class BassLine { Pulse, Walking, RootFifth };
enum class Groove { Pop, Backbeat, Shuffle };

// The fields are filled by position in MakeStyle, so their order here must match the braces there.
// The lead is left empty in those braces and set field by field afterwards.
struct Style {
    uint64_t seed;
    double bpm;
    bool swing;
    // Changing one of these transposes its part alone, so to move the whole track to another key
    // shift all three by the same amount.
    int leadBase, compBase, bassBase;  // midi of the tonic in each register
    Progression progA, progB, progC;
    Instrument lead;
    Comp comp;
    BassLine bass;
    Groove groove;
};

// Rounds towards minus infinity, where plain division would round towards zero: -1 over 7 gives
// -1, not 0. Expects a positive b.
int FloorDiv(int a, int b) {
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

// Works for degrees below the tonic too: with base 72, degree -1 falls in octave -1 at table index
// 6, giving 72 - 12 + 11 = 71. Without the floored octave the index would be negative.
int DegreeToMidi(int base, int degree) {
    const int octave = FloorDiv(degree, 7);
    return base + 12 * octave + kMajor[degree - 7 * octave];
}

bool IsChordTone(int degree, int chord) {
    // The extra + 7 and second % 7 bring negative differences into 0..6. Degree 0 against chord 5
    // gives -5, then 2, so it is that chord's third.
    const int rel = ((degree - chord) % 7 + 7) % 7;
    return rel == 0 || rel == 2 || rel == 4;
}

// Neighbouring chord tones lie two or three degrees apart, so one is found within a single step. A
// note midway between two is settled by a coin toss.
int NearestChordTone(int degree, int chord, Rng& rng) {
    for (int d = 0; d <= 3; ++d) {
        const bool up = IsChordTone(degree + d, chord);
        const bool down = IsChordTone(degree - d, chord);
        // A degree that is already a chord tone also comes through here at d = 0 and uses up a
        // random number, though both answers are equal. Returning early for it would shift every
        // later draw and so change the tunes.
        if (up && down) return rng.Int(2) == 0 ? degree + d : degree - d;
        if (up) return degree + d;
        if (down) return degree - d;
    }
    return degree;
}

// --- timing -----------------------------------------------------------------

class Clock {
  public:
    // Straight and swung time agree on whole beats, so bar lines and the track length do not
    // depend on the swing flag.
    Clock(double bpm, bool swing) : secPerBeat_(60.0 / bpm), swing_(swing) {}
    /// Seconds of a position given in eighth notes from the start. With swing
    /// the off-beat eighth falls at two thirds of the beat.
    double Eighths(double eighths) const {
        const double beat = std::floor(eighths / 2.0);
        const double frac = eighths - 2.0 * beat;  // 0..2
        double within = frac / 2.0;
        // Stretches the first half of the beat to two thirds and squeezes the second into one
        // third, staying continuous at frac = 1. At 100 bpm a beat is 0.6 s, so eighth 1 falls at
        // 0.4 s and eighth 3 at 1.0 s.
        if (swing_) within = frac < 1.0 ? frac * (2.0 / 3.0) : 2.0 / 3.0 + (frac - 1.0) / 3.0;
        return (beat + within) * secPerBeat_;
    }
    // Fractions of a beat are swung as well: with swing, beat 3.5 sounds at 3.667. Code that needs
    // evenly spaced subdivisions must add plain multiples of secPerBeat instead.
    double Beats(double beats) const { return Eighths(beats * 2.0); }
    double Bar(int bar) const { return Beats(4.0 * bar); }
    double secPerBeat() const { return secPerBeat_; }

  private:
    double secPerBeat_;
    bool swing_;
};

// --- melody -----------------------------------------------------------------

struct Step {
    int onset;   // eighths from the bar start
    int length;  // eighths
};
using Rhythm = std::vector<Step>;

// Steps are listed by rising onset and end within the bar's eight eighths; gaps between them are
// rests. ComposePhrase walks them in this order, each pitch starting from the one before. The
// static table is built once, so references into it stay valid.
const std::vector<Rhythm>& BusyRhythms() {
    static const std::vector<Rhythm> r = {
        {{0, 2}, {2, 2}, {4, 2}, {6, 2}},
        {{0, 1}, {1, 1}, {2, 2}, {4, 1}, {5, 1}, {6, 2}},
        {{0, 3}, {3, 1}, {4, 2}, {6, 2}},
        {{0, 2}, {2, 1}, {3, 1}, {4, 4}},
        {{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 2}, {6, 1}, {7, 1}},
        {{1, 1}, {2, 2}, {4, 1}, {5, 3}},
        {{0, 3}, {3, 3}, {6, 2}},
    };
    return r;
}

const std::vector<Rhythm>& SparseRhythms() {
    static const std::vector<Rhythm> r = {
        {{0, 4}, {4, 4}},
        {{0, 2}, {4, 4}},
        {{0, 6}, {6, 2}},
        {{0, 3}, {3, 5}},
    };
    return r;
}

// Ends one eighth short of the bar, which leaves a breath before the next phrase.
const Rhythm kCadence = {{0, 4}, {4, 3}};

struct MelodyNote {
    int bar;
    Step step;
    int degree;
};

// An 8-bar phrase: two one-bar motifs alternate, bars 5-6 repeat bars 1-2 when
// the harmony does (the answer to the question), and the last bar settles on
// the tonic.
std::vector<MelodyNote> ComposePhrase(Rng& rng, const Progression& prog, bool sparse) {
    const std::vector<Rhythm>& pool = sparse ? SparseRhythms() : BusyRhythms();
    const Rhythm& r1 = pool[size_t(rng.Int(int(pool.size())))];
    const Rhythm& r2 = pool[size_t(rng.Int(int(pool.size())))];
    // Steps of one degree up or down appear twice, so they are the likeliest moves. The entries
    // sum to zero, so a contour has no built-in drift. The count must match the 9 passed to
    // rng.Int below.
    static const int kSteps[] = {-2, -1, -1, 0, 1, 1, 2, 3, -3};
    auto contour = [&](const Rhythm& r) {
        std::vector<int> c;
        for (size_t i = 0; i < r.size(); ++i) c.push_back(kSteps[rng.Int(9)]);
        return c;
    };
    const std::vector<int> c1 = contour(r1);
    const std::vector<int> c2 = contour(r2);

    std::vector<MelodyNote> out;
    // The first step is taken from the fifth, near the middle of the allowed range of -1 to 11.
    int prev = 4;
    for (int bar = 0; bar < kBarsPerSection; ++bar) {
        // The test is made per bar. In the second style's B section bar 4 has chord 1 against
        // chord 3 in bar 0 and is composed afresh, while bar 5 shares chord 4 with bar 1 and is
        // copied.
        if ((bar == 4 || bar == 5) && prog[size_t(bar)] == prog[size_t(bar - 4)]) {
            // Loops over a copy because push_back may reallocate the vector being read.
            for (const MelodyNote& n : std::vector<MelodyNote>(out)) {
                if (n.bar == bar - 4) {
                    out.push_back({bar, n.step, n.degree});
                    // Leaves the last copied pitch in prev, so the next bar carries on from the
                    // note just heard.
                    prev = n.degree;
                }
            }
            continue;
        }
        const bool last = bar == kBarsPerSection - 1;
        // Even bars use the first motif and odd bars the second. Only rhythm and contour repeat:
        // the steps start from a different note over a different chord, so the pitches usually
        // change.
        const Rhythm& rhythm = last ? kCadence : (bar % 2 == 0 ? r1 : r2);
        const std::vector<int>& steps = bar % 2 == 0 ? c1 : c2;
        const int chord = prog[size_t(bar)];
        for (size_t k = 0; k < rhythm.size(); ++k) {
            int d = prev + (last ? 0 : steps[k % steps.size()]);
            // The first note of the bar and those on the beat snap to the chord; later off-beat
            // notes may be passing tones. The range folding that follows moves by whole octaves,
            // so a snapped note remains a chord tone.
            if (k == 0 || rhythm[k].onset % 2 == 0) d = NearestChordTone(d, chord, rng);
            while (d < -1 || d > 11) d = d < -1 ? d + 7 : d - 7;  // stay in a singable range
            // The final note goes to whichever tonic is nearer, whatever the chord: degree 4 is 3
            // away from 7 and goes up, degree 3 goes down to 0.
            if (last && k + 1 == rhythm.size()) d = std::abs(d - 7) < std::abs(d) ? 7 : 0;
            out.push_back({bar, rhythm[k], d});
            prev = d;
        }
    }
    return out;
}

// --- instruments ------------------------------------------------------------

Instrument Pluck() {
    Instrument i;
    i.partials = {{1.0, 1.0, 0.0}, {2.0, 0.5, 6.0}, {3.0, 0.25, 10.0}, {4.0, 0.12, 16.0}};
    i.attackSec = 0.002;
    i.decaySec = 0.18;
    i.releaseSec = 0.05;
    return i;
}

Instrument Pad() {
    Instrument i;
    // The slightly detuned copy beats slowly against the fundamental: a chorus.
    i.partials = {{1.0, 1.0, 0.0}, {1.004, 0.6, 0.0}, {2.0, 0.25, 0.3}, {3.0, 0.1, 0.6}};
    // Slow attack and long release suit a part that is played once per bar; the same chords get
    // their rhythm from the plucked stabs.
    i.attackSec = 0.2;
    i.decaySec = 1.0;
    i.sustain = 0.7;
    i.releaseSec = 0.3;
    return i;
}

Instrument Organ() {
    Instrument i;
    i.partials = {{1.0, 1.0, 0.0}, {2.0, 0.6, 0.0}, {3.0, 0.2, 0.0}, {4.0, 0.3, 2.0}};
    i.attackSec = 0.005;
    i.decaySec = 0.1;
    i.sustain = 0.35;
    i.releaseSec = 0.04;
    return i;
}

Instrument BassVoice() {
    Instrument i;
    i.partials = {{1.0, 1.0, 0.0}, {2.0, 0.5, 3.0}, {3.0, 0.2, 6.0}};
    i.attackSec = 0.005;
    i.decaySec = 0.4;
    i.sustain = 0.5;
    i.releaseSec = 0.06;
    return i;
}

// Index 0 and 1 pick the first two styles and any other value the third. Chords are zero-based
// degrees, so 0, 4, 5, 3 reads I, V, vi, IV. Each C progression ends on two bars of 4, the
// dominant, to pull back to the opening chord.
Style MakeStyle(int index) {
    Style s{};
    if (index == 0) {  // bright and bouncy, glockenspiel over plucked arpeggios
        s = {0x5EED0001,
             124.0,
             false,
             72,
             60,
             36,
             {0, 4, 5, 3, 0, 4, 5, 3},
             {3, 4, 2, 5, 3, 4, 0, 4},
             {5, 3, 0, 4, 5, 3, 4, 4},
             {},
             Comp::Arpeggio,
             BassLine::Pulse,
             Groove::Pop};
        s.lead.partials = {{1.0, 1.0, 0.0}, {2.0, 0.3, 2.0}, {3.0, 0.15, 4.0}, {4.0, 0.08, 8.0}};
        s.lead.attackSec = 0.004;
        s.lead.decaySec = 0.35;
        s.lead.sustain = 0.25;
        s.lead.releaseSec = 0.1;
    } else if (index == 1) {  // an easy stroll: soft square lead, pads, walking bass
        s = {0x5EED0002,
             112.0,
             false,
             65,
             65,
             41,
             {0, 5, 1, 4, 0, 5, 1, 4},
             {3, 4, 2, 5, 1, 4, 0, 4},
             {5, 1, 4, 0, 5, 1, 4, 4},
             {},
             Comp::PadAndStabs,
             BassLine::Walking,
             Groove::Backbeat};
        s.lead.partials = {{1.0, 1.0, 0.0}, {3.0, 0.3, 1.0}, {5.0, 0.15, 2.0}, {7.0, 0.08, 3.0}};
        s.lead.attackSec = 0.015;
        s.lead.decaySec = 0.3;
        s.lead.sustain = 0.6;
        s.lead.releaseSec = 0.08;
        s.lead.vibratoHz = 5.0;
        s.lead.vibratoDepth = 0.004;
        s.lead.vibratoDelaySec = 0.15;
    } else {  // a swung shuffle: breathy flute over off-beat organ
        s = {0x5EED0003,
             100.0,
             true,
             67,
             67,
             43,
             {0, 3, 0, 4, 0, 3, 0, 4},
             {5, 3, 0, 4, 5, 3, 1, 4},
             {3, 4, 2, 5, 1, 3, 4, 4},
             {},
             Comp::Offbeat,
             BassLine::RootFifth,
             Groove::Shuffle};
        s.lead.partials = {{1.0, 1.0, 0.0}, {2.0, 0.15, 0.0}, {3.0, 0.08, 0.0}};
        s.lead.attackSec = 0.03;
        s.lead.decaySec = 0.5;
        s.lead.sustain = 0.8;
        s.lead.releaseSec = 0.1;
        s.lead.vibratoHz = 5.5;
        s.lead.vibratoDepth = 0.006;
        s.lead.vibratoDelaySec = 0.12;
    }
    return s;
}

// --- drums ------------------------------------------------------------------

struct Kit {
    // Rendered once per track and reused for each hit, so repeated hits differ only in gain.
    std::vector<float> kick, snare, clap, hat, openHat, shaker, crash;
};

std::vector<float> MakeKick() {
    std::vector<float> out(size_t(0.35 * kRate));
    double phase = 0.0;
    for (size_t i = 0; i < out.size(); ++i) {
        const double t = double(i) / kRate;
        // The pitch drops from 160 Hz towards 50 Hz with a 30 ms time constant, which gives the
        // knock at the front of the drum.
        const double freq = 50.0 + 110.0 * std::exp(-t / 0.03);
        const double attack = std::min(1.0, t / 0.001);
        // Fades the last tenth, about 35 ms, down to nearly nothing, because the exponential alone
        // has not died out when the sample ends and would click.
        const double left = double(out.size() - i) / double(out.size());
        out[i] = float(attack * std::exp(-t / 0.12) * std::min(1.0, left / 0.1) *
                       std::sin(2.0 * kPi * phase));
        // The phase is summed sample by sample because the frequency moves; computing it as freq *
        // t would bend the pitch wrongly during the fall.
        phase += freq / kRate;
    }
    return out;
}

Kit MakeKit(Rng& rng) {
    Kit kit;
    kit.kick = MakeKick();
    kit.snare = NoiseBurst(rng, 0.25, Biquad(BQ::BandPass, 3000.0, 0.7), 0.001, 0.09);
    Buffer body = Buffer::Seconds(0.25, false);
    Instrument drumhead;
    drumhead.attackSec = 0.001;
    drumhead.decaySec = 0.05;
    AddTone(body, drumhead, {0.0, 0.2, 185.0, 0.6});
    // Adds a 185 Hz tone under the noise to give the snare a body. The index runs over the noise,
    // so the body buffer must be at least as long; both are made 0.25 s.
    for (size_t i = 0; i < kit.snare.size(); ++i) kit.snare[i] += body.data()[i];
    kit.clap.assign(size_t(0.25 * kRate), 0.0f);
    for (int k = 0; k < 3; ++k) {  // a clap is a few hands not quite together
        const std::vector<float> burst =
            NoiseBurst(rng, 0.2, Biquad(BQ::BandPass, 1500.0, 1.0), 0.0005, k == 2 ? 0.06 : 0.01);
        // The bursts start at 0, 11 and 22 ms. The first two die away quickly and the third decays
        // over 0.06 s, forming the tail.
        const size_t offset = size_t(0.011 * k * kRate);
        for (size_t i = 0; i + offset < kit.clap.size() && i < burst.size(); ++i) {
            kit.clap[i + offset] += burst[i];
        }
    }
    kit.hat = NoiseBurst(rng, 0.08, Biquad(BQ::HighPass, 7000.0, 0.7), 0.0005, 0.022);
    kit.openHat = NoiseBurst(rng, 0.25, Biquad(BQ::HighPass, 6500.0, 0.7), 0.001, 0.09);
    kit.shaker = NoiseBurst(rng, 0.09, Biquad(BQ::HighPass, 5000.0, 0.7), 0.012, 0.03);
    kit.crash = NoiseBurst(rng, 1.2, Biquad(BQ::HighPass, 4500.0, 0.6), 0.001, 0.4);
    return kit;
}

// --- the arrangement --------------------------------------------------------

struct Stems {
    // One mono buffer for each part that gets its own place in the stereo picture; the crash
    // shares the hats' buffer and so their position.
    Buffer lead, comp, bass, kick, snare, hats;
    explicit Stems(int64_t frames)
        : lead(frames, true),
          comp(frames, true),
          bass(frames, true),
          kick(frames, true),
          snare(frames, true),
          hats(frames, true) {}
};

// Sections 0 and 2 both fall to the default, giving A B A C. The phrase table in PlayMelody must
// keep the same order, or the tune would run over another section's chords.
const Progression& SectionProgression(const Style& s, int section) {
    switch (section) {
        case 1:
            return s.progB;
        case 3:
            return s.progC;
        default:
            return s.progA;
    }
}

void PlayMelody(Stems& st, const Style& s, const Clock& clock, Rng& rng) {
    // The phrases are composed in a fixed order before anything is played, and A is composed only
    // once, so its return has the very same notes. C alone uses the sparse rhythms.
    const std::vector<MelodyNote> a = ComposePhrase(rng, s.progA, false);
    const std::vector<MelodyNote> b = ComposePhrase(rng, s.progB, false);
    const std::vector<MelodyNote> c = ComposePhrase(rng, s.progC, true);
    const std::vector<MelodyNote>* phrases[kSections] = {&a, &b, &a, &c};
    for (int section = 0; section < kSections; ++section) {
        for (const MelodyNote& n : *phrases[section]) {
            const int bar = section * kBarsPerSection + n.bar;
            const double on = 8.0 * bar + n.step.onset;
            const double start = clock.Eighths(on);
            // The end is converted from its own position rather than from a length, because swung
            // eighths are unequal: one on the beat lasts two thirds of a beat, the next one third.
            const double end = clock.Eighths(on + n.step.length);
            // The second A is a touch louder than the first: the return feels bigger.
            const double gain = section == 2 ? 0.36 : 0.32;
            AddTone(
                st.lead, s.lead,
                {start, 0.9 * (end - start), MidiToHz(DegreeToMidi(s.leadBase, n.degree)), gain});
        }
    }
}

// Folds the triad into a band from 5 semitones below the tonic to 7 above, so chords change by
// small moves instead of jumping in parallel.
std::array<int, 3> Voicing(const Style& s, int chord) {
    std::array<int, 3> midi{};
    for (int k = 0; k < 3; ++k) {
        // With base 60, chord 4 starts as 67, 71, 74; the upper two drop an octave and sorting
        // gives 59, 62, 67. The band spans 13 semitones, more than an octave, so the two loops
        // cannot undo each other.
        int m = DegreeToMidi(s.compBase, chord + 2 * k);
        while (m >= s.compBase + 8) m -= 12;
        while (m < s.compBase - 5) m += 12;
        midi[size_t(k)] = m;
    }
    std::sort(midi.begin(), midi.end());
    return midi;
}

void PlayComp(Stems& st, const Style& s, const Clock& clock, int bar, int chord) {
    const std::array<int, 3> v = Voicing(s, chord);
    const double barEighths = 8.0 * bar;
    switch (s.comp) {
        case Comp::Arpeggio: {
            const int order[8] = {0, 1, 2, 3, 2, 1, 2, 1};
            // The fourth tone repeats the lowest an octave up, so the pattern climbs through the
            // chord and comes back down. It relies on Voicing returning the notes sorted.
            const int tones[4] = {v[0], v[1], v[2], v[0] + 12};
            for (int e = 0; e < 8; ++e) {
                AddTone(st.comp, Pluck(),
                        {clock.Eighths(barEighths + e), 0.8 * clock.Eighths(1),
                         MidiToHz(tones[order[e]]), e % 2 == 0 ? 0.16 : 0.12});
            }
            break;
        }
        case Comp::PadAndStabs: {
            for (int m : v) {
                AddTone(st.comp, Pad(), {clock.Bar(bar), 0.95 * clock.Bar(1), MidiToHz(m), 0.08});
            }
            // Beats count from zero, so the stabs land on the second and fourth, together with the
            // backbeat and an octave above the pad.
            for (int beat : {1, 3}) {
                for (int m : v) {
                    AddTone(st.comp, Pluck(),
                            {clock.Beats(4.0 * bar + beat), 0.3 * clock.secPerBeat(),
                             MidiToHz(m + 12), 0.07});
                }
            }
            break;
        }
        case Comp::Offbeat: {
            for (int beat = 0; beat < 4; ++beat) {
                for (int m : v) {
                    AddTone(st.comp, Organ(),
                            {clock.Eighths(barEighths + 2 * beat + 1), 0.25 * clock.secPerBeat(),
                             MidiToHz(m), 0.08});
                }
            }
            break;
        }
    }
}

void PlayBass(Stems& st, const Style& s, const Clock& clock, int bar, int chord, int nextChord) {
    // Both ends go through the clock, so a note from beat 3.5 to 4 starts late and shortens to a
    // third of a beat under swing. Sounding 0.9 of the span separates repeated notes.
    auto note = [&](double beat, double lengthBeats, int degree, double gain) {
        const double start = clock.Beats(4.0 * bar + beat);
        const double end = clock.Beats(4.0 * bar + beat + lengthBeats);
        AddTone(st.bass, BassVoice(),
                {start, 0.9 * (end - start), MidiToHz(DegreeToMidi(s.bassBase, degree)), gain});
    };
    switch (s.bass) {
        case BassLine::Pulse:
            note(0.0, 1.0, chord, 0.5);
            note(1.0, 1.0, chord, 0.4);
            note(2.0, 1.0, chord + 4, 0.45);
            note(3.0, 0.5, chord, 0.4);
            note(3.5, 0.5, chord + 7, 0.35);
            break;
        case BassLine::Walking: {
            // Root, third, fifth, then the scale step leading into the next root.
            const int target = nextChord < chord - 3 ? nextChord + 7 : nextChord;
            note(0.0, 1.0, chord, 0.5);
            note(1.0, 1.0, chord + 2, 0.42);
            note(2.0, 1.0, chord + 4, 0.45);
            // Approaches from below when the target is higher, otherwise from above. Chord 4 going
            // to 0 raises the target to 7 and plays 4, 6, 8, 6; chord 5 going to 4 ends on 5.
            note(3.0, 1.0, target > chord ? target - 1 : target + 1, 0.42);
            break;
        }
        case BassLine::RootFifth:
            note(0.0, 1.5, chord, 0.5);
            note(2.0, 1.0, chord + 4, 0.45);
            note(3.5, 0.5, chord + 7, 0.35);
            break;
    }
}

void PlayDrums(Stems& st, const Style& s, const Clock& clock, const Kit& kit, int bar, Rng& rng) {
    const double barBeat = 4.0 * bar;
    auto at = [&](double beat) { return clock.Beats(barBeat + beat); };
    // True for the last bar of each section, so a fill leads into every section and, from bar 31,
    // back into the start of the loop.
    const bool fill = bar % kBarsPerSection == kBarsPerSection - 1;
    const bool sectionStart = bar % kBarsPerSection == 0;

    if (sectionStart) AddSample(st.hats, kit.crash, at(0.0), 0.2);
    for (double beat : {0.0, 2.0}) AddSample(st.kick, kit.kick, at(beat), 0.9);
    if (s.groove == Groove::Pop) AddSample(st.kick, kit.kick, at(2.5), 0.6);
    if (s.groove == Groove::Backbeat) AddSample(st.kick, kit.kick, at(1.5), 0.55);
    if (s.groove == Groove::Shuffle && bar % 2 == 1) AddSample(st.kick, kit.kick, at(3.5), 0.5);

    const std::vector<float>& back = s.groove == Groove::Backbeat ? kit.clap : kit.snare;
    AddSample(st.snare, back, at(1.0), 0.5);
    if (fill) {
        // Rising sixteenths (or swung eighths) lead into the next section.
        const double step = s.swing ? 1.0 / 3.0 : 0.25;
        int k = 0;
        // The small margin guards against repeated thirds summing to just under 4, which would add
        // a hit on the next bar's downbeat.
        for (double beat = 2.0; beat < 4.0 - 1e-9; beat += step, ++k) {
            AddSample(st.snare, kit.snare,
                      clock.Beats(barBeat + 2.0) + (beat - 2.0) * clock.secPerBeat(),
                      0.25 + 0.05 * k);
        }
    } else {
        AddSample(st.snare, back, at(3.0), 0.5);
    }

    for (int e = 0; e < 8; ++e) {
        const double beat = 0.5 * e;
        // Drawn once per eighth in every groove. The quietest base level is 0.1, so the gain stays
        // positive.
        const double jitter = rng.Range(-0.03, 0.03);  // no two hats quite alike
        switch (s.groove) {
            case Groove::Pop:
                AddSample(st.hats, kit.hat, at(beat), (e % 2 == 1 ? 0.22 : 0.14) + jitter);
                break;
            case Groove::Backbeat:
                if (e % 2 == 1)
                    AddSample(st.hats, kit.openHat, at(beat), 0.12 + jitter);
                else
                    AddSample(st.hats, kit.hat, at(beat), 0.1 + jitter);
                break;
            case Groove::Shuffle:
                AddSample(st.hats, kit.shaker, at(beat), (e % 2 == 0 ? 0.2 : 0.14) + jitter);
                break;
        }
    }
}

// Mixes a mono stem into stereo with a constant-power pan (-1 left .. 1 right).
void Pan(const Buffer& stem, double pan, double gain, std::vector<float>& stereo) {
    // Maps the pan range to 0..90 degrees. The factor of root two makes the centre exactly 1 on
    // both sides; a pan of 0.3 gives about 0.74 left and 1.21 right.
    const double angle = (pan + 1.0) * 0.25 * kPi;
    const float l = float(gain * std::cos(angle) * std::sqrt(2.0));
    const float r = float(gain * std::sin(angle) * std::sqrt(2.0));
    const std::vector<float>& d = stem.data();
    for (size_t i = 0; i < d.size(); ++i) {
        // Adds to what is there, so the target must start at zero and hold two samples for each
        // stem frame.
        stereo[2 * i] += l * d[i];
        stereo[2 * i + 1] += r * d[i];
    }
}

// A ping-pong echo of the lead at a dotted eighth: taps alternate sides and
// wrap around the loop like every other tail.
void Echo(const Buffer& lead, double delaySec, std::vector<float>& stereo) {
    const int64_t n = lead.size();
    const int64_t delay = std::llround(delaySec * kRate);
    double gain = 0.3;
    // Four taps at gains of 0.3, 0.165, 0.091 and 0.050, starting on the left. Each is read from
    // the dry stem, so the echoes do not feed on one another.
    for (int tap = 1; tap <= 4; ++tap, gain *= 0.55) {
        const size_t side = tap % 2 == 1 ? 0 : 1;
        const int64_t shift = (delay * tap) % n;
        for (int64_t i = 0; i < n; ++i) {
            const int64_t to = (i + shift) % n;
            stereo[size_t(2 * to) + side] += float(gain) * lead.data()[size_t(i)];
        }
    }
}

}  // namespace

Sound MakeMusic(int index) {
    const Style style = MakeStyle(index);
    const Clock clock(style.bpm, style.swing);
    const int64_t frames = std::llround(clock.Bar(kBars) * kRate);
    Rng rng(style.seed);
    Stems stems(frames);
    // Built from the same generator as the tune and ahead of it, so a change to how many random
    // numbers the kit uses also gives different melodies.
    const Kit kit = MakeKit(rng);

    PlayMelody(stems, style, clock, rng);
    for (int bar = 0; bar < kBars; ++bar) {
        const int section = bar / kBarsPerSection;
        const int inSection = bar % kBarsPerSection;
        const int chord = SectionProgression(style, section)[size_t(inSection)];
        // Wraps from bar 31 to bar 0, so the walking bass leads into the opening chord when the
        // track repeats.
        const int nextBar = (bar + 1) % kBars;
        const int next =
            SectionProgression(style, nextBar / kBarsPerSection)[size_t(nextBar % kBarsPerSection)];
        PlayComp(stems, style, clock, bar, chord);
        PlayBass(stems, style, clock, bar, chord, next);
        PlayDrums(stems, style, clock, kit, bar, rng);
    }

    Sound sound{"music_" + std::to_string(index), 2, true,
                std::vector<float>(size_t(2 * frames), 0.0f)};
    Pan(stems.lead, 0.0, 1.0, sound.samples);
    Echo(stems.lead, 0.75 * clock.secPerBeat(), sound.samples);
    Pan(stems.comp, 0.3, 1.0, sound.samples);
    Pan(stems.bass, 0.0, 1.0, sound.samples);
    Pan(stems.kick, 0.0, 1.0, sound.samples);
    Pan(stems.snare, 0.1, 1.0, sound.samples);
    Pan(stems.hats, -0.3, 1.0, sound.samples);

    // Per-channel DC removal, run around the loop so the seam stays continuous.
    for (int ch = 0; ch < 2; ++ch) {
        Buffer channel(frames, true);
        for (int64_t i = 0; i < frames; ++i)
            channel.data()[size_t(i)] = sound.samples[size_t(2 * i + ch)];
        Filter(channel, Biquad(BQ::HighPass, 25.0, 0.707));
        for (int64_t i = 0; i < frames; ++i)
            sound.samples[size_t(2 * i + ch)] = channel.data()[size_t(i)];
    }
    // Done last of the level changes, since the filter can alter the peak, and over both channels
    // at once, so their balance is kept.
    Normalize(sound.samples, kMasterPeak);

    // The loop point sits halfway to the first off-beat rather than on the
    // downbeat: the wrap then falls between note onsets, where the music is
    // steady, instead of on its loudest attack. The file's own start is never
    // heard bare, as music always fades in.
    const int64_t loopPoint = std::llround(clock.Eighths(0.5) * kRate);
    // Offsets are doubled because samples are interleaved; an odd offset would swap left and
    // right. The swung style moves by a third of a beat, 0.2 s, and the straight ones by a
    // quarter. What is cut from the front continues at the end, so the loop itself is unchanged.
    std::rotate(sound.samples.begin(), sound.samples.begin() + 2 * loopPoint, sound.samples.end());
    return sound;
}

}  // namespace soundsynth
