// Objective checks of the sounds the build synthesizes: each decodes with the
// game's own loader, none clips or carries DC, effects are short and sound at
// once, music runs over a minute, and every loop joins its end to its start
// without a click or a jump in level.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace {

enum class Kind { Effect, Loop, Music };

struct Expected {
    const char* name;
    Kind kind;
};

// One file per sound field of the game configuration, arrays indexed.
const Expected kSounds[] = {
    {"draw", Kind::Loop},
    {"hint", Kind::Effect},
    {"lose", Kind::Effect},
    {"win", Kind::Effect},
    {"collectCoin", Kind::Effect},
    {"slotMachineClear", Kind::Effect},
    {"slotMachineWheel", Kind::Effect},
    {"slotMachineWin", Kind::Effect},
    {"itemTriggers_0", Kind::Effect},
    {"itemTriggers_1", Kind::Effect},
    {"itemTriggers_2", Kind::Effect},
    {"claimSkin", Kind::Effect},
    {"addCoins_0", Kind::Effect},
    {"addCoins_1", Kind::Effect},
    {"addCoins_2", Kind::Effect},
    {"homeArrives_0", Kind::Effect},
    {"homeArrives_1", Kind::Effect},
    {"homeArrives_2", Kind::Effect},
    {"deads_0", Kind::Effect},
    {"deads_1", Kind::Effect},
    {"deads_2", Kind::Effect},
    {"hits_0", Kind::Effect},
    {"hits_1", Kind::Effect},
    {"hits_2", Kind::Effect},
    {"walks_0", Kind::Loop},
    {"walks_1", Kind::Loop},
    {"click", Kind::Effect},
    {"music_0", Kind::Music},
    {"music_1", Kind::Music},
    {"music_2", Kind::Music},
};

const float kPeakLimit = std::pow(10.0f, -1.0f / 20.0f);  // -1 dBFS
constexpr float kMaxDc = 0.005f;
constexpr double kMaxEffectSec = 1.5;
constexpr double kMaxOnsetSec = 0.010;
constexpr float kOnsetThreshold = 0.02f;  // about -34 dBFS
constexpr double kMinMusicSec = 60.0;
constexpr double kSeamWindowSec = 0.050;
constexpr double kMaxSeamJumpDb = 10.0;
constexpr double kMinSeamLevelDb = -30.0;  // each side of the seam vs the whole file

std::vector<float> Channel(const std::vector<float>& interleaved, int channels, int ch) {
    std::vector<float> out;
    out.reserve(interleaved.size() / size_t(channels));
    for (size_t i = size_t(ch); i < interleaved.size(); i += size_t(channels)) {
        out.push_back(interleaved[i]);
    }
    return out;
}

double Rms(const std::vector<float>& x, size_t from, size_t to) {
    double sum = 0.0;
    for (size_t i = from; i < to; ++i) sum += double(x[i]) * x[i];
    return to > from ? std::sqrt(sum / double(to - from)) : 0.0;
}

double Db(double ratio) {
    return 20.0 * std::log10(std::max(ratio, 1e-9));
}

double MaxStep(const std::vector<float>& x, size_t from, size_t to) {
    double step = 0.0;
    for (size_t i = from + 1; i < to; ++i)
        step = std::max(step, double(std::fabs(x[i] - x[i - 1])));
    return step;
}

// What a listener notices where a loop wraps, for one channel.
struct Seam {
    double endDb = 0.0;      // last window, relative to the whole signal
    double startDb = 0.0;    // first window, likewise
    double step = 0.0;       // |first - last| sample: the wrap itself
    double localStep = 0.0;  // largest step inside the two windows
};

Seam MeasureSeam(const std::vector<float>& x, int rate) {
    Seam seam;
    const size_t n = x.size();
    const size_t w = std::min(n / 2, size_t(kSeamWindowSec * rate));
    const double whole = Rms(x, 0, n);
    seam.endDb = Db(Rms(x, n - w, n) / whole);
    seam.startDb = Db(Rms(x, 0, w) / whole);
    seam.step = std::fabs(x.front() - x.back());
    seam.localStep = std::max(MaxStep(x, 0, w), MaxStep(x, n - w, n));
    return seam;
}

// A seam passes when neither side falls silent, the level does not jump, and
// the wrap is no sharper than the audio right around it (a click is).
::testing::AssertionResult SeamJoins(const Seam& s) {
    if (s.endDb < kMinSeamLevelDb || s.startDb < kMinSeamLevelDb) {
        return ::testing::AssertionFailure() << "a side of the seam is near silent: end " << s.endDb
                                             << " dB, start " << s.startDb << " dB";
    }
    if (std::fabs(s.endDb - s.startDb) > kMaxSeamJumpDb) {
        return ::testing::AssertionFailure()
               << "level jumps at the seam: end " << s.endDb << " dB, start " << s.startDb << " dB";
    }
    if (s.step > 1.5 * s.localStep + 1e-3) {
        return ::testing::AssertionFailure()
               << "click at the seam: step " << s.step << ", largest nearby " << s.localStep;
    }
    return ::testing::AssertionSuccess();
}

std::string PathOf(const std::string& name) {
    return std::string(HW_GENERATED_DIR) + "/sounds/" + name + ".ogg";
}

// Decoding a minute of Vorbis is not free: each file is decoded once.
std::shared_ptr<hw::AudioClip> Clip(const std::string& name) {
    static std::map<std::string, std::shared_ptr<hw::AudioClip>> cache;
    auto it = cache.find(name);
    if (it == cache.end()) it = cache.emplace(name, hw::AudioClip::Load(PathOf(name))).first;
    return it->second;
}

std::vector<Expected> Only(std::initializer_list<Kind> kinds) {
    std::vector<Expected> out;
    for (const Expected& e : kSounds) {
        if (std::find(kinds.begin(), kinds.end(), e.kind) != kinds.end()) out.push_back(e);
    }
    return out;
}

std::string NameOf(const ::testing::TestParamInfo<Expected>& info) {
    return info.param.name;
}

class GeneratedSound : public ::testing::TestWithParam<Expected> {};
class ShortSound : public ::testing::TestWithParam<Expected> {};
class LoopingSound : public ::testing::TestWithParam<Expected> {};

TEST_P(GeneratedSound, DecodesInTheExpectedFormat) {
    const Expected e = GetParam();
    auto clip = Clip(e.name);
    ASSERT_FALSE(clip->IsSilent()) << PathOf(e.name) << " is missing or does not decode";
    EXPECT_EQ(clip->frequency(), 44100);
    EXPECT_EQ(clip->channels(), e.kind == Kind::Music ? 2 : 1);
}

TEST_P(GeneratedSound, NeitherClipsNorCarriesDc) {
    auto clip = Clip(GetParam().name);
    ASSERT_FALSE(clip->IsSilent());
    for (int ch = 0; ch < clip->channels(); ++ch) {
        const std::vector<float> x = Channel(clip->Data(), clip->channels(), ch);
        float peak = 0.0f;
        double sum = 0.0;
        for (float v : x) {
            peak = std::max(peak, std::fabs(v));
            sum += v;
        }
        EXPECT_LT(peak, kPeakLimit) << "channel " << ch;
        EXPECT_LT(std::fabs(sum / double(x.size())), kMaxDc) << "channel " << ch;
    }
}

TEST_P(GeneratedSound, HasALengthFitForItsUse) {
    const Expected e = GetParam();
    auto clip = Clip(e.name);
    ASSERT_FALSE(clip->IsSilent());
    if (e.kind == Kind::Music) {
        EXPECT_GE(clip->length(), kMinMusicSec);
    } else {
        EXPECT_LT(clip->length(), kMaxEffectSec);
    }
}

// Effects answer a tap or an event: a late start reads as lag.
TEST_P(ShortSound, StartsAtOnce) {
    auto clip = Clip(GetParam().name);
    ASSERT_FALSE(clip->IsSilent());
    const std::vector<float>& x = clip->Data();
    const auto first =
        std::find_if(x.begin(), x.end(), [](float v) { return std::fabs(v) > kOnsetThreshold; });
    ASSERT_NE(first, x.end());
    EXPECT_LT(double(first - x.begin()) / clip->frequency(), kMaxOnsetSec);
}

TEST_P(LoopingSound, JoinsEndToStart) {
    auto clip = Clip(GetParam().name);
    ASSERT_FALSE(clip->IsSilent());
    for (int ch = 0; ch < clip->channels(); ++ch) {
        const Seam seam =
            MeasureSeam(Channel(clip->Data(), clip->channels(), ch), clip->frequency());
        EXPECT_TRUE(SeamJoins(seam)) << "channel " << ch;
    }
}

INSTANTIATE_TEST_SUITE_P(All, GeneratedSound, ::testing::ValuesIn(kSounds), NameOf);
INSTANTIATE_TEST_SUITE_P(EffectsAndLoops, ShortSound,
                         ::testing::ValuesIn(Only({Kind::Effect, Kind::Loop})), NameOf);
INSTANTIATE_TEST_SUITE_P(LoopsAndMusic, LoopingSound,
                         ::testing::ValuesIn(Only({Kind::Loop, Kind::Music})), NameOf);

// The seam check itself must tell a good loop from the usual ways of making a
// bad one, or the file checks above prove nothing.
TEST(SeamCheck, TellsGoodLoopsFromBadOnes) {
    constexpr int kRate = 44100;
    auto sine = [](double cycles, size_t n, auto envelope) {
        std::vector<float> x(n);
        for (size_t i = 0; i < n; ++i) {
            const double t = double(i) / double(n);
            x[i] = float(0.5 * envelope(t) * std::sin(2.0 * 3.14159265358979 * cycles * t));
        }
        return x;
    };
    auto steady = [](double) { return 1.0; };
    auto fadeOut = [](double t) { return t < 0.9 ? 1.0 : (1.0 - t) / 0.1; };
    auto swell = [](double t) { return 0.1 + 0.9 * t; };
    auto paddedWithSilence = [](double t) { return t < 0.06 || t > 0.94 ? 0.0 : 1.0; };
    const size_t n = kRate;  // one second
    struct Case {
        const char* what;
        std::vector<float> signal;
        bool joins;
    };
    const Case cases[] = {
        {"whole number of cycles", sine(440.0, n, steady), true},
        {"cut mid-cycle", sine(440.25, n, steady), false},
        {"fades out at the end", sine(440.0, n, fadeOut), false},
        {"much louder at the end", sine(440.0, n, swell), false},
        {"silent padding on both sides", sine(440.0, n, paddedWithSilence), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(bool(SeamJoins(MeasureSeam(c.signal, kRate))), c.joins) << c.what;
    }
}

}  // namespace
