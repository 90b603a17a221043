#include "Effects.h"

#include <cmath>
#include <string>

#include "Dsp.h"

namespace soundsynth {
namespace {

using BQ = Biquad::Type;

// One-shots are rendered into this much room and then trimmed to their tail,
// so none can outlast it (the game fires them on short moments).
constexpr double kMaxEffectSec = 1.45;

// Peaks stay a few dB under full scale so the Vorbis encoder's overshoot
// cannot clip.
constexpr float kLoud = 0.70f;
constexpr float kMedium = 0.55f;
constexpr float kSoft = 0.42f;

Sound FinishOneShot(std::string name, Buffer buffer, float level) {
    Filter(buffer, Biquad(BQ::HighPass, 30.0, 0.707));  // no DC from decaying partials
    Sound sound{std::move(name), 1, false, std::move(buffer.data())};
    TrimTail(sound.samples, 0.001f, 0.01);
    Normalize(sound.samples, level);
    return sound;
}

Sound FinishLoop(std::string name, Buffer buffer, float level) {
    Filter(buffer, Biquad(BQ::HighPass, 30.0, 0.707));
    Sound sound{std::move(name), 1, true, std::move(buffer.data())};
    Normalize(sound.samples, level);
    return sound;
}

// Bright, bell-like: inharmonic upper partials that fade fast.
Instrument Bell(double decaySec) {
    Instrument i;
    i.partials = {{1.0, 1.0, 0.0}, {2.0, 0.35, 3.0}, {3.01, 0.12, 6.0}, {4.2, 0.1, 12.0}};
    i.attackSec = 0.002;
    i.decaySec = decaySec;
    i.releaseSec = 0.05;
    return i;
}

// Square-ish chiptune voice (odd harmonics), for coins.
Instrument Chip(double decaySec) {
    Instrument i;
    i.partials = {{1.0, 1.0, 0.0}, {3.0, 0.33, 4.0}, {5.0, 0.2, 8.0}, {7.0, 0.14, 12.0}};
    i.attackSec = 0.002;
    i.decaySec = decaySec;
    i.releaseSec = 0.03;
    return i;
}

// Soft wooden mallet.
Instrument Marimba(double decaySec) {
    Instrument i;
    i.partials = {{1.0, 1.0, 0.0}, {4.0, 0.25, 20.0}, {9.9, 0.06, 40.0}};
    i.attackSec = 0.002;
    i.decaySec = decaySec;
    i.releaseSec = 0.04;
    return i;
}

Instrument Brass() {
    Instrument i;
    i.partials = {{1.0, 1.0, 0.0},  {2.0, 0.55, 0.5}, {3.0, 0.38, 1.0},
                  {4.0, 0.22, 1.5}, {5.0, 0.13, 2.0}, {6.0, 0.07, 3.0}};
    i.attackSec = 0.012;
    i.decaySec = 0.5;
    i.sustain = 0.6;
    i.releaseSec = 0.12;
    i.vibratoHz = 5.5;
    i.vibratoDepth = 0.006;
    i.vibratoDelaySec = 0.15;
    return i;
}

Instrument Muted() {
    Instrument i;
    i.partials = {{1.0, 1.0, 0.0}, {2.0, 0.4, 1.0}, {3.0, 0.18, 2.0}};
    i.attackSec = 0.02;
    i.decaySec = 0.6;
    i.sustain = 0.7;
    i.releaseSec = 0.08;
    i.vibratoHz = 6.0;
    i.vibratoDepth = 0.012;
    i.vibratoDelaySec = 0.1;
    return i;
}

Instrument Sine(double decaySec, double attackSec = 0.002) {
    Instrument i;
    i.attackSec = attackSec;
    i.decaySec = decaySec;
    i.releaseSec = 0.03;
    return i;
}

double Hz(double midi) {
    return MidiToHz(midi);
}

// A short wooden tick: the building block of clicks and wheels.
void Tick(Buffer& b, Rng& rng, double at, double pitchHz, double gain) {
    Instrument wood;
    wood.partials = {{1.0, 1.0, 0.0}, {2.76, 0.4, 40.0}};
    wood.attackSec = 0.0008;
    wood.decaySec = 0.012;
    wood.releaseSec = 0.01;
    AddTone(b, wood, {at, 0.03, pitchHz, gain});
    AddSample(b, NoiseBurst(rng, 0.02, Biquad(BQ::BandPass, 2500.0, 1.2), 0.0005, 0.004), at,
              0.6 * gain);
}

// A dull impact: a falling low sine plus a burst of dark noise.
void Thump(Buffer& b, Rng& rng, double at, double pitchHz, double gain) {
    AddTone(b, Sine(0.07), {at, 0.15, pitchHz, gain, 0.5});
    AddSample(b, NoiseBurst(rng, 0.08, Biquad(BQ::LowPass, 1500.0, 0.7), 0.001, 0.025), at,
              0.5 * gain);
}

// A coin's clink: close inharmonic partials beat against each other.
void Clink(Buffer& b, double at, double pitchHz, double gain) {
    Instrument coin;
    coin.partials = {{1.0, 1.0, 0.0}, {1.503, 0.5, 4.0}, {2.31, 0.3, 8.0}, {3.17, 0.15, 14.0}};
    coin.attackSec = 0.001;
    coin.decaySec = 0.14;
    coin.releaseSec = 0.03;
    AddTone(b, coin, {at, 0.25, pitchHz, gain});
}

// A soft puff of air, for characters popping in and out.
void Poof(Buffer& b, Rng& rng, double at, double gain) {
    AddSample(b, NoiseBurst(rng, 0.3, Biquad(BQ::LowPass, 900.0, 0.8), 0.01, 0.08), at, gain);
}

Sound Click() {
    Buffer b = Buffer::Seconds(0.08, false);
    Rng rng(101);
    Instrument tick = Sine(0.008, 0.0008);
    tick.partials = {{1.0, 1.0, 0.0}, {2.0, 0.3, 80.0}};
    AddTone(b, tick, {0.0, 0.02, 1800.0, 1.0});
    AddSample(b, NoiseBurst(rng, 0.012, Biquad(BQ::HighPass, 4000.0, 0.7), 0.0005, 0.003), 0.0,
              0.5);
    return FinishOneShot("click", std::move(b), kMedium);
}

Sound SlotMachineClear() {
    Buffer b = Buffer::Seconds(0.06, false);
    Rng rng(102);
    Tick(b, rng, 0.0, 1250.0, 1.0);
    return FinishOneShot("slotMachineClear", std::move(b), kMedium);
}

// The reels spin up fast and slow down: ticks with a growing gap over a whir.
Sound SlotMachineWheel() {
    Buffer b = Buffer::Seconds(kMaxEffectSec, false);
    Rng rng(103);
    double at = 0.0;
    double gap = 0.045;
    while (at < 1.15) {
        Tick(b, rng, at, 1100.0 + rng.Range(-60.0, 60.0), 0.8);
        at += gap;
        gap *= 1.045;
    }
    AddSample(b, NoiseBurst(rng, 1.25, Biquad(BQ::BandPass, 450.0, 0.8), 0.01, 0.6), 0.0, 0.4);
    return FinishOneShot("slotMachineWheel", std::move(b), kMedium);
}

Sound SlotMachineWin() {
    Buffer b = Buffer::Seconds(kMaxEffectSec, false);
    Rng rng(104);
    const double run[] = {72, 76, 79, 84, 88};  // C major up two octaves
    for (int i = 0; i < 5; ++i) AddTone(b, Bell(0.25), {0.06 * i, 0.1, Hz(run[i]), 0.5});
    Instrument held = Bell(0.5);
    held.vibratoHz = 7.0;  // a little shimmer on the final chord
    held.vibratoDepth = 0.003;
    for (double m : {84.0, 88.0, 91.0}) AddTone(b, held, {0.32, 0.7, Hz(m), 0.35});
    for (int i = 0; i < 8; ++i) {
        Clink(b, 0.35 + 0.09 * i + rng.Range(0.0, 0.03), Hz(96 + rng.Int(6)), 0.12);
    }
    return FinishOneShot("slotMachineWin", std::move(b), kLoud);
}

Sound CollectCoin() {
    Buffer b = Buffer::Seconds(0.45, false);
    AddTone(b, Chip(0.2), {0.0, 0.07, Hz(83), 0.7});    // B5
    AddTone(b, Chip(0.18), {0.07, 0.28, Hz(88), 0.8});  // E6
    return FinishOneShot("collectCoin", std::move(b), kMedium);
}

Sound Hint() {
    Buffer b = Buffer::Seconds(1.0, false);
    const double notes[] = {79, 84, 88, 91};  // G5 C6 E6 G6
    for (int i = 0; i < 4; ++i) AddTone(b, Bell(0.35), {0.08 * i, 0.25, Hz(notes[i]), 0.5});
    Instrument shimmer = Sine(0.3, 0.05);
    AddTone(b, shimmer, {0.0, 0.6, Hz(96), 0.12, 1.5});
    return FinishOneShot("hint", std::move(b), kMedium);
}

Sound Win() {
    Buffer b = Buffer::Seconds(kMaxEffectSec, false);
    const double run[] = {72, 76, 79};  // C5 E5 G5
    for (int i = 0; i < 3; ++i) AddTone(b, Brass(), {0.1 * i, 0.09, Hz(run[i]), 0.45});
    for (double m : {72.0, 76.0, 79.0, 84.0}) AddTone(b, Brass(), {0.32, 0.7, Hz(m), 0.3});
    AddTone(b, Bell(0.4), {0.32, 0.3, Hz(96), 0.15});
    return FinishOneShot("win", std::move(b), kLoud);
}

// The classic sad trombone: three falling steps and a long sagging last note.
Sound Lose() {
    Buffer b = Buffer::Seconds(kMaxEffectSec, false);
    const double steps[] = {67, 66, 65};  // G4 F#4 F4
    for (int i = 0; i < 3; ++i) AddTone(b, Muted(), {0.27 * i, 0.22, Hz(steps[i]), 0.5});
    Instrument last = Muted();
    last.vibratoDepth = 0.02;
    last.vibratoHz = 5.0;
    AddTone(b, last, {0.81, 0.45, Hz(64), 0.55, 0.92});
    return FinishOneShot("lose", std::move(b), kMedium);
}

Sound ClaimSkin() {
    Buffer b = Buffer::Seconds(kMaxEffectSec, false);
    const double pentatonic[] = {84, 86, 88, 91, 93, 96, 98, 100};
    for (int i = 0; i < 8; ++i) AddTone(b, Bell(0.3), {0.04 * i, 0.1, Hz(pentatonic[i]), 0.35});
    for (double m : {72.0, 79.0, 84.0, 88.0}) AddTone(b, Bell(0.6), {0.36, 0.6, Hz(m), 0.3});
    return FinishOneShot("claimSkin", std::move(b), kLoud);
}

// A key picked up: two metallic clinks.
Sound ItemKey() {
    Buffer b = Buffer::Seconds(0.6, false);
    Clink(b, 0.0, 2200.0, 0.8);
    Clink(b, 0.07, 2640.0, 0.6);
    return FinishOneShot("itemTriggers_0", std::move(b), kMedium);
}

// A door switch: a mechanical click and a low clunk.
Sound ItemSwitch() {
    Buffer b = Buffer::Seconds(0.5, false);
    Rng rng(105);
    Tick(b, rng, 0.0, 900.0, 0.8);
    Thump(b, rng, 0.005, 180.0, 0.8);
    Tick(b, rng, 0.09, 700.0, 0.6);
    return FinishOneShot("itemTriggers_1", std::move(b), kMedium);
}

// A magic pop: a rising blip that lands on a bell.
Sound ItemPop() {
    Buffer b = Buffer::Seconds(0.6, false);
    AddTone(b, Sine(0.1), {0.0, 0.08, 600.0, 0.7, 2.0});
    AddTone(b, Bell(0.25), {0.07, 0.2, Hz(91), 0.5});
    return FinishOneShot("itemTriggers_2", std::move(b), kMedium);
}

Sound AddCoins(int variant) {
    Buffer b = Buffer::Seconds(0.8, false);
    Rng rng(110 + variant);
    const double base[] = {2637.0, 2960.0, 2349.0};
    const int count = variant + 1;
    for (int i = 0; i < count; ++i) {
        Clink(b, i == 0 ? 0.0 : 0.06 * i + rng.Range(0.0, 0.02),
              base[variant] * (1.0 + rng.Range(-0.04, 0.04)), 0.7);
    }
    return FinishOneShot("addCoins_" + std::to_string(variant), std::move(b), kMedium);
}

// A happy two-note "boop" on a soft mallet, a different interval each.
Sound HomeArrives(int variant) {
    Buffer b = Buffer::Seconds(0.6, false);
    const double first[] = {72, 76, 79};
    const double second[] = {79, 84, 86};
    AddTone(b, Sine(0.05), {0.0, 0.03, 300.0, 0.3, 3.0});  // the pop of a door
    AddTone(b, Marimba(0.15), {0.0, 0.08, Hz(first[variant]), 0.6});
    AddTone(b, Marimba(0.2), {0.09, 0.15, Hz(second[variant]), 0.7});
    return FinishOneShot("homeArrives_" + std::to_string(variant), std::move(b), kMedium);
}

Sound Dead(int variant) {
    Buffer b = Buffer::Seconds(0.9, false);
    Rng rng(120 + variant);
    if (variant == 0) {  // a falling whistle and a puff
        AddTone(b, Chip(0.4), {0.0, 0.35, 800.0, 0.5, 0.25});
        Poof(b, rng, 0.25, 0.6);
    } else if (variant == 1) {  // a bonk on the head
        Thump(b, rng, 0.0, 220.0, 0.9);
        AddTone(b, Marimba(0.15), {0.0, 0.2, 330.0, 0.5, 0.7});
    } else {  // three sad falling notes and a puff
        const double notes[] = {76, 72, 69};
        for (int i = 0; i < 3; ++i) AddTone(b, Chip(0.12), {0.1 * i, 0.08, Hz(notes[i]), 0.45});
        Poof(b, rng, 0.3, 0.5);
    }
    return FinishOneShot("deads_" + std::to_string(variant), std::move(b), kMedium);
}

Sound Hit(int variant) {
    Buffer b = Buffer::Seconds(0.5, false);
    Rng rng(130 + variant);
    const double pitch[] = {140.0, 110.0, 90.0};
    Thump(b, rng, 0.0, pitch[variant], 1.0);
    if (variant == 2) {  // a rubbery boing
        Instrument boing = Sine(0.15);
        boing.vibratoHz = 18.0;
        boing.vibratoDepth = 0.06;
        AddTone(b, boing, {0.01, 0.2, 300.0, 0.4});
    }
    return FinishOneShot("hits_" + std::to_string(variant), std::move(b), kMedium);
}

// A pencil on paper: a band of noise whose level and colour breathe at a rate
// that divides the loop, over a faint high tone.
Sound Draw() {
    const double seconds = 1.2;
    Buffer noise = Buffer::Seconds(seconds, true);
    Rng rng(140);
    for (float& x : noise.data()) x = rng.Noise();
    Filter(noise, Biquad(BQ::BandPass, 2800.0, 0.9));
    Buffer b = Buffer::Seconds(seconds, true);
    const int64_t n = b.size();
    for (int64_t i = 0; i < n; ++i) {
        const double phase = double(i) / double(n);  // 0..1 over the loop
        const double strokes = 0.7 + 0.3 * std::sin(2.0 * kPi * 6.0 * phase);
        const double tone = 0.04 * std::sin(2.0 * kPi * 1760.0 * seconds * phase);
        b.data()[size_t(i)] = float(strokes * noise.data()[size_t(i)] + tone);
    }
    Filter(b, Biquad(BQ::LowPass, 6000.0, 0.7));
    return FinishLoop("draw", std::move(b), kSoft);
}

// Footsteps over a faint rustle. The steps sit away from the seam so the loop
// joins on the quiet rustle, which runs unbroken across it.
Sound Walk(int variant) {
    const double seconds = variant == 0 ? 1.0 : 0.8;
    Buffer b = Buffer::Seconds(seconds, true);
    Rng rng(150 + variant);
    Buffer rustle = Buffer::Seconds(seconds, true);
    // The firm steps leave long gaps; a fuller rustle that swells with the gait
    // keeps the loop from sounding like it drops out between them. The patter
    // is dense enough for a steady one.
    const float rustleLevel = variant == 0 ? 0.18f : 0.05f;
    for (float& x : rustle.data()) x = rustleLevel * rng.Noise();
    Filter(rustle, Biquad(BQ::BandPass, variant == 0 ? 700.0 : 1200.0, 0.8));
    const double stepsPerLoop = variant == 0 ? 2.0 : 4.0;
    for (size_t i = 0; i < b.data().size(); ++i) {
        const double phase = double(i) / double(b.data().size()) - 0.1 / seconds;
        const double swell =
            variant == 0 ? 0.6 + 0.4 * std::cos(2.0 * kPi * stepsPerLoop * phase) : 1.0;
        b.data()[i] = float(swell) * rustle.data()[i];
    }
    if (variant == 0) {  // two firm steps
        for (double at : {0.1, 0.6}) {
            Thump(b, rng, at, 90.0, 0.9);
            AddSample(b, NoiseBurst(rng, 0.12, Biquad(BQ::BandPass, 800.0, 1.0), 0.004, 0.03),
                      at + 0.01, 0.5);
        }
    } else {  // light quick patter
        const double gains[] = {1.0, 0.8, 0.95, 0.75};
        for (int i = 0; i < 4; ++i) {
            const double at = 0.08 + 0.2 * i;
            AddTone(b, Sine(0.01), {at, 0.02, 300.0, 0.5 * gains[i]});
            AddSample(b, NoiseBurst(rng, 0.06, Biquad(BQ::BandPass, 2000.0, 1.2), 0.002, 0.015), at,
                      0.8 * gains[i]);
        }
    }
    return FinishLoop("walks_" + std::to_string(variant), std::move(b), kMedium);
}

}  // namespace

std::vector<Sound> MakeEffects() {
    std::vector<Sound> out;
    out.push_back(Draw());
    out.push_back(Hint());
    out.push_back(Lose());
    out.push_back(Win());
    out.push_back(CollectCoin());
    out.push_back(SlotMachineClear());
    out.push_back(SlotMachineWheel());
    out.push_back(SlotMachineWin());
    out.push_back(ItemKey());
    out.push_back(ItemSwitch());
    out.push_back(ItemPop());
    out.push_back(ClaimSkin());
    for (int v = 0; v < 3; ++v) out.push_back(AddCoins(v));
    for (int v = 0; v < 3; ++v) out.push_back(HomeArrives(v));
    for (int v = 0; v < 3; ++v) out.push_back(Dead(v));
    for (int v = 0; v < 3; ++v) out.push_back(Hit(v));
    for (int v = 0; v < 2; ++v) out.push_back(Walk(v));
    out.push_back(Click());
    return out;
}

}  // namespace soundsynth
