// The game's sound end to end: the shipped scenes run headless and mix through the loopback
// device into a WAV file, and the samples show what the player hears. The start-up checks run
// the real program as a subprocess; the ones that press buttons drive the same scenes in
// process, frame by frame.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/runtime/Application.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/audio/SoundManager.h"
#include "game/flow/GamePlay.h"
#include "game/startup/GameSetup.h"
#include "game/toolkit/Services.h"
#include "support/StartupRig.h"
#include "support/ScopedTempDir.h"

namespace audio_test {
namespace {

namespace fs = std::filesystem;

using hw::test::ScopedTempDir;

std::string Slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

uint32_t U32(const std::string& b, size_t at) {
    uint32_t v = 0;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}

uint16_t U16(const std::string& b, size_t at) {
    uint16_t v = 0;
    std::memcpy(&v, b.data() + at, 2);
    return v;
}

struct Wav {
    int channels = 0;
    int rate = 0;
    std::vector<float> samples;  // interleaved, -1..1
};

// Walks the RIFF chunks instead of assuming a 44-byte header.
bool ReadWav(const fs::path& p, Wav& out) {
    const std::string b = Slurp(p);
    if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0) return false;
    int bits = 0;
    for (size_t at = 12; at + 8 <= b.size();) {
        const std::string id = b.substr(at, 4);
        const size_t size = U32(b, at + 4);
        const size_t body = at + 8;
        if (body + size > b.size()) return false;
        if (id == "fmt " && size >= 16) {
            out.channels = U16(b, body + 2);
            out.rate = int(U32(b, body + 4));
            bits = U16(b, body + 14);
        } else if (id == "data") {
            if (bits != 16 || out.channels <= 0) return false;
            out.samples.resize(size / 2);
            for (size_t i = 0; i < out.samples.size(); ++i)
                out.samples[i] = float(int16_t(U16(b, body + 2 * i))) / 32768.0f;
            return true;
        }
        at = body + size + (size & 1);
    }
    return false;
}

/// RMS over the sample frames [from, to) of every channel.
double Rms(const Wav& w, double fromSec, double toSec) {
    const size_t ch = size_t(w.channels);
    const size_t begin = std::min(w.samples.size(), size_t(fromSec * w.rate) * ch);
    const size_t end = std::min(w.samples.size(), size_t(toSec * w.rate) * ch);
    if (end <= begin) return 0;
    double sum = 0;
    for (size_t i = begin; i < end; ++i) sum += double(w.samples[i]) * w.samples[i];
    return std::sqrt(sum / double(end - begin));
}

float Peak(const Wav& w) {
    float peak = 0;
    for (float s : w.samples) peak = std::max(peak, std::fabs(s));
    return peak;
}

#ifdef HW_HOMEWARD_EXE

std::string Quote(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// The loading scene, then 4 s of the home screen at the fixed 1/60 s step.
constexpr int kFrames = hw::test::kLoadingFrames + 240;
constexpr double kSeconds = kFrames / 60.0;

// Runs the game from start-up for kFrames and returns its mixed output. The player answered
// the consent popup at an earlier start (a test that writes its own preferences says so too).
Wav RunGame(const ScopedTempDir& dir, std::string& err) {
    const fs::path wav = dir / "out.wav";
    if (!fs::exists(dir / "data" / "prefs.json")) hw::test::GiveConsentBefore(dir / "data");
    const std::string cmd =
        "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " + Quote(HW_HOMEWARD_EXE) +
        " --headless --frames " + std::to_string(kFrames) + " --fixed-dt --audio-out " +
        Quote(wav.string()) + " --data-dir " + Quote((dir / "data").string()) + " >" +
        Quote((dir / "stdout.txt").string()) + " 2>" + Quote((dir / "stderr.txt").string());
    const int raw = std::system(cmd.c_str());
    err = Slurp(dir / "stderr.txt") + Slurp(dir / "stdout.txt");
    Wav w;
    EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << err;
    EXPECT_TRUE(ReadWav(wav, w)) << "no readable WAV: " << err;
    return w;
}

// First run: every switch is on, so the home screen's music fades in (0.3 volume units at 1
// unit per second) and plays on. The last second, well past the fade, must carry the track.
TEST(GameSoundTest, HomeScreenMusicIsAudible) {
    ScopedTempDir dir;
    std::string log;
    const Wav w = RunGame(dir, log);
    ASSERT_EQ(w.channels, 2);
    ASSERT_EQ(w.rate, 48000);
    EXPECT_NEAR(double(w.samples.size()) / 2 / w.rate, kSeconds, 0.05);
    const double tail = Rms(w, kSeconds - 1, kSeconds);
    RecordProperty("rmsLastSecond", std::to_string(tail));
    EXPECT_GT(tail, 0.01) << "music RMS in the last second " << tail << "\n" << log;
    // The music is mixed below full scale (its maximum volume is 0.3): nothing clips.
    EXPECT_LT(Peak(w), 0.99f);
    // Sound starts from silence and rises: the first frames are quieter than the tail.
    EXPECT_LT(Rms(w, 0, 0.05), tail);
}

// The switch is stored inverted: "music" = 1 means the player turned music off on an earlier
// run. The same start-up then stays silent from the first sample to the last.
TEST(GameSoundTest, StoredMusicOffKeepsTheHomeScreenSilent) {
    ScopedTempDir dir;
    fs::create_directories(dir / "data");
    std::ofstream(dir / "data" / "prefs.json") << R"({"music": 1, "IronSource_Consent": 1})";
    std::string log;
    const Wav w = RunGame(dir, log);
    ASSERT_FALSE(w.samples.empty());
    EXPECT_EQ(Peak(w), 0.0f) << "RMS " << Rms(w, 0, kSeconds) << "\n" << log;
    // Starting did not rewrite the player's choice.
    const std::string prefs = Slurp(dir / "data" / "prefs.json");
    const nlohmann::json j = nlohmann::json::parse(prefs, nullptr, false);
    ASSERT_TRUE(j.is_object()) << prefs;
    EXPECT_EQ(j.value("music", -1), 1) << prefs;
}

#else

TEST(GameSoundTest, NeedsTheGameProgram) {
    GTEST_SKIP() << "built without the homeward program";
}

#endif

// ---- the shipped scenes in-process, driven frame by frame -----------------------------------

hw::GameObject* Find(hw::Application& a, const char* name) {
    hw::GameObject* go = a.engine().Find(name);
    EXPECT_NE(go, nullptr) << name;
    return go;
}

void Press(hw::Application& a, const char* name) {
    if (hw::GameObject* go = Find(a, name))
        if (hw::Button* b = go->GetComponent<hw::Button>()) b->Press();
}

// What a click on a switch does: flip it, which raises its bound handlers.
void Flip(hw::Application& a, const char* name) {
    if (hw::GameObject* go = Find(a, name))
        if (hw::Toggle* t = go->GetComponent<hw::Toggle>()) t->SetIsOn(!t->isOn);
}

std::string Label(hw::Application& a, const char* name) {
    hw::GameObject* go = Find(a, name);
    hw::Text* t = go != nullptr ? go->GetComponent<hw::Text>() : nullptr;
    return t != nullptr ? t->text : "?";
}

bool ActiveInScene(hw::Application& a, const char* name) {
    hw::GameObject* go = a.engine().Find(name);
    return go != nullptr && go->activeInHierarchy();
}

// `frames` of the game scene after the loading scene, for a player who answered the consent
// popup at an earlier start (a test that writes its own preferences says so too). Scripts count
// frames from the game scene's first (GameSceneFrames).
hw::ApplicationOptions Options(const ScopedTempDir& dir, int frames) {
    hw::ApplicationOptions o;
    o.headless = true;
    o.fixedDt = true;
    o.frames = hw::test::kLoadingFrames + frames;
    o.dataDir = dir / "data";
    if (!fs::exists(o.dataDir / "prefs.json")) hw::test::GiveConsentBefore(o.dataDir);
    return o;
}

// The gear opens the panel; each switch stores its inverted value under its key and the
// label follows; music stops fading at once; the close button hides the panel again.
TEST(GameSoundTest, SettingsPanelStoresTheSwitchesInverted) {
    ScopedTempDir dir;
    hw::Application app(Options(dir, 80));
    InstallGame(app);
    bool closedAtStart = false, openAfterGear = false, closedAfterX = false;
    std::string musicLabel, sfxLabel, vibrationLabel;
    float musicVolumeBefore = -1, musicVolumeAfter = -1;
    hw::test::GameSceneFrames since;
    app.SetBeforeFrame([&](hw::Application& a, int runFrame) {
        SoundManager* sm = SoundManager::instance();
        const int frame = since.Since(runFrame, sm != nullptr);
        if (frame == 4) {
            closedAtStart = !ActiveInScene(a, "settings");
            Press(a, "settingsBtn");
        }
        if (frame == 30) {
            openAfterGear = ActiveInScene(a, "settingsPanel");
            if (sm != nullptr && sm->bgSource.Get() != nullptr)
                musicVolumeBefore = sm->bgSource->volume();
            Flip(a, "musicToggle");
            Flip(a, "sfxToggle");
            Flip(a, "vibrationToggle");
            musicLabel = Label(a, "musicStatus");
            sfxLabel = Label(a, "sfxStatus");
            vibrationLabel = Label(a, "vibrationStatus");
            Press(a, "settingsClose");
        }
        if (frame == 70) {
            closedAfterX = !ActiveInScene(a, "settings");
            if (sm != nullptr && sm->bgSource.Get() != nullptr)
                musicVolumeAfter = sm->bgSource->isPlaying() ? sm->bgSource->volume() : 0;
            else
                musicVolumeAfter = 0;  // stopped and let go of its source
        }
    });
    EXPECT_EQ(app.Run(), 0);
    Services::Reset();
    EXPECT_TRUE(closedAtStart);
    EXPECT_TRUE(openAfterGear);
    EXPECT_TRUE(closedAfterX);
    EXPECT_EQ(musicLabel, "Off");
    EXPECT_EQ(sfxLabel, "Off");
    EXPECT_EQ(vibrationLabel, "Off");
    EXPECT_GT(musicVolumeBefore, 0.2f);
    EXPECT_EQ(musicVolumeAfter, 0.0f);
    const std::string prefs = Slurp(dir / "data" / "prefs.json");
    const nlohmann::json j = nlohmann::json::parse(prefs, nullptr, false);
    ASSERT_TRUE(j.is_object()) << prefs;
    for (const char* key : {"music", "sfx", "vibration"}) EXPECT_EQ(j.value(key, -1), 1) << key;
}

// Music and vibration stored off from an earlier run. Opening the settings panel the first
// time sounds the gear's own click and nothing else: showing the stored state is not a click
// on the switches. Death sounds then leave every pooled source detuned; switching music back
// on (the switch stores, then clicks) plays both the click and the music in tune.
TEST(GameSoundTest, SettingsPanelOpensWithOneClickAndMusicComesBackInTune) {
    ScopedTempDir dir;
    fs::create_directories(dir / "data");
    std::ofstream(dir / "data" / "prefs.json")
        << R"({"music": 1, "vibration": 1, "IronSource_Consent": 1})";
    hw::Application app(Options(dir, 100));
    InstallGame(app);
    auto clicksPlaying = [](SoundManager& sm, float* pitch = nullptr) {
        int n = 0;
        for (const auto& h : sm.asPool)
            if (h.Get() != nullptr && h->isPlaying() && h->clip() == sm.clickClip) {
                ++n;
                if (pitch != nullptr) *pitch = h->pitch();
            }
        return n;
    };
    int clicksOnOpen = -1, clicksOnSwitch = -1;
    float clickPitch = -1, musicPitch = -1;
    bool musicOffLabel = false;
    size_t detuned = 0;
    hw::test::GameSceneFrames since;
    app.SetBeforeFrame([&](hw::Application& a, int runFrame) {
        SoundManager* sm = SoundManager::instance();
        const int frame = since.Since(runFrame, sm != nullptr);
        if (sm == nullptr) return;
        if (frame == 4) {
            Press(a, "settingsBtn");
            clicksOnOpen = clicksPlaying(*sm);
            musicOffLabel = Label(a, "musicStatus") == "Off";
        }
        if (frame == 30) {
            // Three deaths at once, each jittered as a death sound may leave its source.
            std::vector<std::shared_ptr<hw::AudioClip>> deads{sm->clickClip};
            for (int i = 0; i < 3; ++i)
                if (hw::AudioSource* s = sm->PlayRndSfx(deads)) s->SetPitch(1.04f);
            detuned = sm->asPool.size();
        }
        if (frame == 60) {
            Flip(a, "musicToggle");
            clicksOnSwitch = clicksPlaying(*sm, &clickPitch);
        }
        if (frame == 99 && sm->bgSource.Get() != nullptr && sm->bgSource->isPlaying())
            musicPitch = sm->bgSource->pitch();
    });
    EXPECT_EQ(app.Run(), 0);
    Services::Reset();
    EXPECT_EQ(clicksOnOpen, 1) << "the gear's click only";
    EXPECT_TRUE(musicOffLabel);
    EXPECT_GE(detuned, 3u);
    EXPECT_EQ(clicksOnSwitch, 1);
    EXPECT_FLOAT_EQ(clickPitch, 1);
    EXPECT_FLOAT_EQ(musicPitch, 1) << "music plays on a source a death sound detuned";
    const nlohmann::json j = nlohmann::json::parse(Slurp(dir / "data" / "prefs.json"), nullptr, false);
    ASSERT_TRUE(j.is_object());
    EXPECT_EQ(j.value("music", -1), 0);
    EXPECT_EQ(j.value("vibration", -1), 1) << "opening the panel stored nothing";
}

// Coming home from a level starts a new playlist: the playing track fades out to silence and
// a different one fades in. Measured on the mixed samples, frame by frame.
TEST(GameSoundTest, ComingHomeChangesTrackWithFadeOutAndIn) {
    ScopedTempDir dir;
    hw::ApplicationOptions o = Options(dir, 240);
    o.audioOutPath = (dir / "out.wav").string();
    hw::Application app(o);
    InstallGame(app);
    // A one-crowd level keeps the level start quick and predictable.
    const auto fillLists = GamePlay::onCreated;
    GamePlay::onCreated = [&](GamePlay& gp) {
        fillLists(gp);
        gp.levelPrefabs = LoadLevelFiles(
            app.loader(), {fs::path(HW_TEST_DIR) / "game/flow/levels/one_crowd.json"});
    };
    std::vector<const hw::AudioClip*> track(241, nullptr);
    std::vector<float> volume(241, -1);
    hw::test::GameSceneFrames since;
    app.SetBeforeFrame([&](hw::Application& a, int runFrame) {
        const int frame = since.Since(runFrame, GamePlay::instance() != nullptr);
        if (frame < 0 || frame > 240) return;
        if (SoundManager* sm = SoundManager::instance())
            if (hw::AudioSource* s = sm->bgSource.Get(); s != nullptr && s->isPlaying()) {
                track[size_t(frame)] = s->clip().get();
                volume[size_t(frame)] = s->volume();
            }
        if (frame == 40) Press(a, "playBtn");  // the level starts behind a half-second fade
        if (frame == 130) Press(a, "homeBtn");
    });
    EXPECT_EQ(app.Run(), 0);
    GamePlay::onCreated = fillLists;
    Services::Reset();

    ASSERT_NE(track[125], nullptr);
    ASSERT_NE(track[239], nullptr);
    EXPECT_NE(track[125], track[239]) << "home again plays a different track";
    EXPECT_GT(volume[125], 0.1f);
    EXPECT_NEAR(volume[239], 0.3f, 1e-3f);
    // The first track went down to silence before the second one began.
    int lowest = 130;
    for (int f = 130; f < 240; ++f)
        if (volume[size_t(f)] >= 0 && volume[size_t(f)] < volume[size_t(lowest)]) lowest = f;
    EXPECT_LT(volume[size_t(lowest)], 0.02f);

    Wav w;
    ASSERT_TRUE(ReadWav(dir / "out.wav", w));
    // The samples of the game scene's frame f.
    const int first = since.first;
    auto frameRms = [&](int f) { return Rms(w, (first + f) / 60.0, (first + f + 1) / 60.0); };
    double before = 0, after = 0;
    for (int f = 30; f < 40; ++f) before += frameRms(f) / 10;
    for (int f = 220; f < 230; ++f) after += frameRms(f) / 10;
    double dip = 1;
    for (int f = 130; f < 190; ++f) dip = std::min(dip, frameRms(f));
    RecordProperty("rmsBefore", std::to_string(before));
    RecordProperty("rmsDip", std::to_string(dip));
    RecordProperty("rmsAfter", std::to_string(after));
    RecordProperty("silentFrame", lowest);
    EXPECT_GT(before, 0.01);
    EXPECT_GT(after, 0.01);
    EXPECT_LT(dip, 0.1 * std::min(before, after)) << "no fade between the tracks";
}

}  // namespace
}  // namespace audio_test
