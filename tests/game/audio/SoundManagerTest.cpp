// The sound manager: inverted switches in the preference store, the growing effect pool, the
// music sequence with its fades (measured on rendered samples where it matters), ducking and
// the volume ramp.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <vector>

#include "SoundFixture.h"
#include "engine/data/AssetStore.h"
#include "engine/data/DocumentLoader.h"
#include "engine/data/LoadReport.h"
#include "engine/data/TypeRegistry.h"
#include "engine/device/RecordingVibration.h"
#include "engine/runtime/EngineAssets.h"
#include "engine/runtime/EngineTypes.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiEvent.h"
#include "game/audio/ButtonClick.h"
#include "game/audio/RegisterAudioTypes.h"

namespace audio_test {
namespace {

using hw::test::SineClip;

// Adds a ready manager and three clips to the audio fixture. The two long tones are 300 Hz and
// 1200 Hz, far enough apart that the frequency measured in rendered samples tells which one is
// playing.
class SoundManagerTest : public SoundFixture {
  protected:
    void SetUp() override {
        SoundFixture::SetUp();
        sm = MakeManager();
    }
    hw::AudioSource* Music() { return sm->bgSource.Get(); }
    // The -1 lies outside the range of volumes, so a test that expects a level fails on it instead
    // of dereferencing a missing music source.
    float MusicVolume() { return Music() != nullptr ? Music()->volume() : -1; }

    SoundManager* sm = nullptr;
    Clip low = SineClip(300, 3.0f);
    Clip high = SineClip(1200, 3.0f);
    // At 0.1 s the blip is over after 6 frames of 1/60 s. The tests render 12 frames to be sure
    // that its source is idle again.
    Clip blip = hw::test::ConstantClip(0.2f, 0.1f);
};

// This has to be a macro: GTEST_SKIP returns from the function it is written in, so inside a
// helper function it would leave only the helper. Checks placed before it in a test still run on a
// machine without an audio device.
#define REQUIRE_SOUND() \
    if (!HasSound()) GTEST_SKIP() << "no loopback audio device: sources cannot play"

// On is stored as 0 and off as 1, and a missing key reads as on. The first read must not write the
// key either, which is why HasKey is checked after the getter.
TEST_F(SoundManagerTest, SwitchesAreStoredInvertedAndOnAtFirstRun) {
    struct Case {
        const char* key;
        std::function<bool(SoundManager&)> get;
        std::function<void(SoundManager&, bool)> set;
        // Points at the manager's own event, so a subscription made through it is the one that the
        // setter raises.
        Gen* evt;  // null: no callback
    };
    const Case cases[] = {
        {"music", [](SoundManager& s) { return s.music(); },
         [](SoundManager& s, bool v) { s.SetMusic(v); }, &sm->musicOnOff},
        {"sfx", [](SoundManager& s) { return s.sfx(); },
         [](SoundManager& s, bool v) { s.SetSfx(v); }, &sm->sfxOnOff},
        {"vibration", [](SoundManager& s) { return s.vibration(); },
         [](SoundManager& s, bool v) { s.SetVibration(v); }, &sm->vibrationOnOff},
        {"notifi", [](SoundManager& s) { return s.notifi(); },
         [](SoundManager& s, bool v) { s.SetNotifi(v); }, nullptr},
    };
    // One counter serves all the cases and never returns to zero, so each case compares it with
    // the value it had before its own two changes.
    int raised = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        if (c.evt) c.evt->Add([&raised] { ++raised; });
        EXPECT_TRUE(c.get(*sm)) << "first run: on";
        EXPECT_FALSE(prefs->HasKey(c.key));
        int before = raised;
        c.set(*sm, false);
        // The default of -1 tells a missing key from a stored 0 or 1.
        EXPECT_EQ(prefs->GetInt(c.key, -1), 1);
        EXPECT_FALSE(c.get(*sm));
        c.set(*sm, true);
        EXPECT_EQ(prefs->GetInt(c.key, -1), 0);
        EXPECT_TRUE(c.get(*sm));
        // Two changes, off and then on, give two calls for a switch with an event. The notifi case
        // adds no subscriber, so its difference is 0.
        EXPECT_EQ(raised - before, c.evt ? 2 : 0);
    }
    // The store is the truth: a value written by an earlier run is read back as is.
    prefs->SetInt("sfx", 1);
    // The value was written behind the manager's back. A getter that answered from a cached field
    // would still say on here.
    EXPECT_FALSE(sm->sfx());
}

// This runs without an audio device, because a switched-off effect has to be turned down before a
// source is needed.
TEST_F(SoundManagerTest, EffectsOffPlayNothingAndThePoolStays) {
    sm->SetSfx(false);
    EXPECT_EQ(sm->PlaySfx(blip), nullptr);
    EXPECT_EQ(sm->PlaySfx(blip, 0.5f, 1, true), nullptr);
    EXPECT_EQ(sm->PlaySfxAPosition(blip, {1, 2}), nullptr);
    EXPECT_EQ(sm->PlayRndSfx({blip, blip}), nullptr);
    sm->PlaySfxs({blip, blip, blip});
    // The one entry is the template source, which belongs to the pool from the start. A play
    // request that took a new source while effects are off would raise the count.
    EXPECT_EQ(sm->asPool.size(), 1u);
    // Effects must be on again for the next two checks. Otherwise the null would come from the
    // switch and not from the empty list.
    sm->SetSfx(true);
    EXPECT_EQ(sm->PlayRndSfx({}), nullptr) << "empty list";
    EXPECT_EQ(sm->PlayRndSfxAtPosition({0, 0, 0}, false, 0, {}), nullptr);
}

// Music occupies the template, so three effects started together need three copies and the pool
// reaches 1 + 3 = 4. Once the blips are over, three more effects must fit into the same four
// sources.
TEST_F(SoundManagerTest, PoolGrowsForSimultaneousEffectsAndReusesIdleOnes) {
    REQUIRE_SOUND();
    sm->PlayBGMusics({low});
    Frames(2);
    ASSERT_EQ(Music(), sm->originAS.Get()) << "music takes the template source first";
    std::vector<hw::AudioSource*> fx;
    // No frame is rendered between the calls, so no blip can end and free its source before the
    // next one asks.
    for (int i = 0; i < 3; ++i) fx.push_back(sm->PlaySfx(blip));
    EXPECT_EQ(sm->asPool.size(), 4u);
    for (hw::AudioSource* s : fx) {
        ASSERT_NE(s, nullptr);
        EXPECT_TRUE(s->isPlaying());
        EXPECT_FLOAT_EQ(s->volume(), 0.8f);
        EXPECT_NE(s, Music());
    }
    EXPECT_NE(fx[0], fx[1]);
    EXPECT_NE(fx[1], fx[2]);
    Frames(12);  // the 0.1 s blips have ended
    for (int i = 0; i < 3; ++i) EXPECT_NE(sm->PlaySfx(blip), nullptr);
    EXPECT_EQ(sm->asPool.size(), 4u) << "idle sources are reused";
    // The three blips started just above are still playing and music holds the template, so this
    // fourth one needs a fresh copy. That makes it a good place to check where copies are put in
    // the hierarchy.
    EXPECT_EQ(sm->PlaySfx(blip)->gameObject().transform().parent(),
              sm->originAS->transform().parent())
        << "copies sit beside the template";
}

// A pooled source carries settings over from its last use. The test fixes which of them the next
// plain effect resets, namely spatial blend and pitch, and which it leaves alone, namely distance
// and position.
TEST_F(SoundManagerTest, PositionalEffectAndReusedSettings) {
    REQUIRE_SOUND();
    hw::AudioSource* s = sm->PlaySfxAPosition(blip, {3, 4}, 0.5f, false, 12);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->spatialBlend(), 1);
    EXPECT_EQ(s->maxDistance(), 12);
    EXPECT_EQ(s->transform().position().x, 3);
    // Detunes the source after it has started, so that the reset seen below can only come from the
    // next use.
    s->SetPitch(1.04f);
    Frames(12);
    hw::AudioSource* again = sm->PlaySfx(blip);
    // Without music the pool holds a single source, and it is idle by now, so the same pointer
    // must come back. The checks that follow are about reuse and mean nothing for a new source.
    ASSERT_EQ(again, s);
    EXPECT_EQ(again->spatialBlend(), 0) << "2D again";
    EXPECT_EQ(again->maxDistance(), 12) << "the distance of its last use is kept";
    EXPECT_EQ(again->transform().position().x, 3) << "and its position";
    EXPECT_FLOAT_EQ(again->pitch(), 1) << "but not a pitch it did not ask for";
}

// A death sound leaves its pooled source detuned; whatever takes that source next without a
// pitch of its own plays in tune: every one-shot variant, and the music.
TEST_F(SoundManagerTest, DetunedSourceIsBackInTuneForTheNextUse) {
    REQUIRE_SOUND();
    sm->clickClip = blip;
    struct Case {
        const char* name;
        // Starts one effect and returns the source expected to carry it. Where the lambda doesn't
        // take a source from the call, it returns the template, which is right as long as the pool
        // holds nothing else.
        std::function<hw::AudioSource*(SoundManager&)> play;
    };
    // A local copy lets the lambdas capture the clip by value; a fixture member could be reached
    // only by capturing this.
    const Clip b = blip;
    const Case cases[] = {
        {"PlaySfx", [b](SoundManager& s) { return s.PlaySfx(b); }},
        {"PlaySfx delayed", [b](SoundManager& s) { return s.PlaySfx(b, 0.05f); }},
        {"PlaySfxAPosition", [b](SoundManager& s) { return s.PlaySfxAPosition(b, {1, 1}); }},
        {"PlayRndSfx", [b](SoundManager& s) { return s.PlayRndSfx({b}); }},
        {"PlayRndSfxAtPosition",
         [b](SoundManager& s) { return s.PlayRndSfxAtPosition({0, 0, 0}, false, 5, {b}); }},
        {"PlayBtnClick",
         [](SoundManager& s) {
             s.PlayBtnClick();
             return s.originAS.Get();
         }},
        {"_PlaySfx",
         [b](SoundManager& s) {
             s._PlaySfx(b);
             return s.originAS.Get();
         }},
        {"PlaySfxs",
         [b](SoundManager& s) {
             s.PlaySfxs({b});
             return s.originAS.Get();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        hw::AudioSource* dead = sm->PlayRndSfx({blip});
        ASSERT_EQ(dead, sm->originAS.Get());
        // The pitch is set after the sound has started, because starting one puts the pitch back
        // to 1.
        dead->SetPitch(1.04f);  // what the death sound's jitter may leave
        Frames(12);             // the death sound has ended
        ASSERT_FALSE(dead->isPlaying());
        hw::AudioSource* next = c.play(*sm);
        ASSERT_EQ(next, dead) << "the idle detuned source is reused";
        // This holds for the delayed variant too: a source with a pending start already counts as
        // playing, so the pool can't hand it out a second time.
        EXPECT_TRUE(next->isPlaying());
        EXPECT_FLOAT_EQ(next->pitch(), 1);
        // Lets the sound end so that the next case finds the source idle. The slowest case needs
        // 0.05 s of delay plus 0.1 s of sound, which fits into the 0.2 s rendered.
        Frames(12);
    }
    // Still one source after all the cases, so none of them avoided the detuned source by making a
    // copy.
    EXPECT_EQ(sm->asPool.size(), 1u);

    // The source is idle at this point, so the music will take it over with the wrong pitch still
    // set.
    sm->originAS->SetPitch(0.96f);
    sm->PlayBGMusics({low, high});
    Frames(30);
    ASSERT_EQ(Music(), sm->originAS.Get());
    EXPECT_FLOAT_EQ(Music()->pitch(), 1) << "music plays in tune";
}

// Works on rendered samples rather than on the volume property, so it covers what is heard. At 60
// frames a second each fade takes about 18 frames: the old track falls to silence, and only then
// does the other one rise.
TEST_F(SoundManagerTest, TrackChangeFadesOutThenTheOtherTrackFadesIn) {
    REQUIRE_SOUND();
    const int frameSamples = hw::test::kFrameSamples;
    sm->PlayBGMusics({low, high});
    // Longer than the 18 frames of the first fade-in, so the level measured next is the full one.
    Frames(40);
    ASSERT_NE(Music(), nullptr);
    EXPECT_FLOAT_EQ(MusicVolume(), 0.3f);
    const Clip first = Music()->clip();
    // Either track may come first, so the expected successor is worked out from the one that is
    // playing.
    const Clip other = first == low ? high : low;

    const double full = hw::test::Rms(Frames(1), 0);
    // The later thresholds are fractions of this level. If nothing could be heard they would prove
    // nothing, so the test stops here.
    ASSERT_GT(full, 0.01);
    // Measure the level of each frame after asking for a new sequence.
    sm->PlayBGMusics({low, high});
    std::vector<float> samples = Frames(60);
    // Two interleaved channels give frameSamples * 2 values per frame. The per-frame slices below
    // rely on this size.
    ASSERT_EQ(samples.size(), size_t(60 * frameSamples * 2));
    std::vector<double> level;
    for (int f = 0; f < 60; ++f)
        level.push_back(
            hw::test::Rms(samples, 0, size_t(f * frameSamples), size_t((f + 1) * frameSamples)));
    // Fade-out: 0.3 s at 1 volume unit per second, so about 18 frames, falling all along.
    for (int f = 1; f < 16; ++f) EXPECT_LT(level[f], level[f - 1]) << "frame " << f;
    int silent = -1;
    // Finds the first frame below 2% of the full level. If there is none within 25 frames, silent
    // stays -1 and the first assertion below ends the test before it is used as an index.
    for (int f = 0; f < 25 && silent < 0; ++f)
        if (level[f] < full * 0.02) silent = f;
    ASSERT_GE(silent, 15) << "silence reached too early";
    ASSERT_LE(silent, 21) << "no silence between the tracks";
    // Fade-in of the other track, back at full level 0.3 s later.
    EXPECT_LT(level[silent + 8], full * 0.8);
    EXPECT_NEAR(level[59], full, full * 0.05);
    // By frame 40 both fades are over: silence comes by frame 21 at the latest and 18 more frames
    // bring the level back. The last 20 frames therefore hold the new track alone.
    std::vector<float> tail(samples.end() - 20 * frameSamples * 2, samples.end());
    const double hz = other == high ? 1200 : 300;
    EXPECT_NEAR(hw::test::FrequencyOf(tail), hz, hz * 0.05) << "the other track plays";
    EXPECT_EQ(Music()->clip(), other);
    EXPECT_TRUE(Music()->loop());
}

// A track change normally picks a different clip. With a single entry there is no other, so the
// same clip must be taken again instead of leaving silence.
TEST_F(SoundManagerTest, OneTrackListPlaysTheSameTrackAgain) {
    REQUIRE_SOUND();
    sm->PlayBGMusics({low});
    Frames(30);
    sm->PlayBGMusics({low});
    // The fade-out needs about 18 frames, so the switch lies within these 20. The 30 after them
    // cover the fade-in.
    Frames(20);  // faded out and switched
    Frames(30);
    ASSERT_NE(Music(), nullptr);
    EXPECT_TRUE(Music()->isPlaying());
    EXPECT_EQ(Music()->clip(), low);
    EXPECT_FLOAT_EQ(MusicVolume(), 0.3f);
}

// An empty list doesn't stop the music. It moves the playing track to 0.1 s before its end, which
// is 2.9 s in a 3 s clip, and the sequence then goes on with the list it already had.
TEST_F(SoundManagerTest, EmptyListLetsTheTrackRunOutAndMovesOn) {
    REQUIRE_SOUND();
    sm->PlayBGMusics({low, high});
    Frames(30);
    const Clip first = Music()->clip();
    sm->PlayBGMusics({});
    // Read before another frame is rendered, so the position is still the one just set. The
    // tolerance of 2 ms leaves room for rounding to whole samples.
    EXPECT_NEAR(Music()->time(), first->length() - 0.1f, 2e-3f);
    EXPECT_EQ(sm->bgClips.size(), 2u) << "the list stays";
    // One second covers the remaining 0.1 s, the change of track and the 0.3 s fade-in.
    Frames(60);
    EXPECT_NE(Music()->clip(), first);
    EXPECT_FLOAT_EQ(MusicVolume(), 0.3f);
}

TEST_F(SoundManagerTest, MusicSwitchBeforeAndDuringPlay) {
    // Stands before the device check on purpose: with no list nothing needs to play, so this part
    // runs on any machine.
    sm->SetMusic(true);
    EXPECT_EQ(sm->runningSequenceCount(), 0) << "no list yet: nothing starts";
    EXPECT_EQ(Music(), nullptr);
    REQUIRE_SOUND();
    sm->PlayBGMusics({low, high});
    Frames(30);
    // Keeps the source itself, because switching music off clears bgSource and Music() then
    // returns null.
    hw::AudioSource* src = Music();
    ASSERT_NE(src, nullptr);

    sm->SetMusic(false);
    EXPECT_EQ(Music(), nullptr);
    EXPECT_FALSE(src->isPlaying()) << "stops at once, no fade";
    // The sequence handle must report the stop at once. The count of running sequences is looked
    // at only after one more frame.
    EXPECT_FALSE(sm->playBG.IsRunning());
    Frames(1);
    EXPECT_EQ(sm->runningSequenceCount(), 0);
    sm->PlayBGMusics({high});
    Frames(30);
    EXPECT_EQ(Music(), nullptr) << "music off: a new list is only remembered";
    EXPECT_EQ(sm->bgClips.size(), 1u);

    sm->SetMusic(true);
    Frames(30);
    ASSERT_NE(Music(), nullptr);
    // The clip comes from the list handed over while music was off, which shows that it replaced
    // the earlier pair.
    EXPECT_EQ(Music()->clip(), high);
    EXPECT_FLOAT_EQ(MusicVolume(), 0.3f);

    // On while playing: restarts, fading out and in again.
    sm->SetMusic(true);
    // Five frames into the fade-out the volume is near 0.3 - 5/60 = 0.22. A call that changed
    // nothing would leave it at 0.3.
    Frames(5);
    EXPECT_LT(MusicVolume(), 0.3f);
}

// Ducking applies its ratio to the music volume at once, while ChangeMusicVolume moves there step
// by step in a sequence of its own.
TEST_F(SoundManagerTest, DuckingAndVolumeRamp) {
    REQUIRE_SOUND();
    sm->PlayBGMusics({low});
    Frames(30);
    sm->DuckBgMusic(0.5f);
    EXPECT_FLOAT_EQ(MusicVolume(), 0.15f);
    sm->DuckBgMusic(1);
    EXPECT_FLOAT_EQ(MusicVolume(), 0.3f);

    sm->ChangeMusicVolume(0.5f);  // 0.3 -> 0.15 at 0.3 units per second: 0.5 s
    // One sequence plays the music and the other runs the ramp.
    EXPECT_EQ(sm->runningSequenceCount(), 2);
    Frames(14);
    // A step is 0.3/60 = 0.005. Fifteen of them, one more than the frames rendered, leave 0.225.
    EXPECT_NEAR(MusicVolume(), 0.3f - 0.005f * 15, 1e-4f);
    sm->ChangeMusicVolume(1);  // during the ramp: only the ratio changes, no second ramp
    EXPECT_EQ(sm->ratio, 1.0f);
    EXPECT_EQ(sm->runningSequenceCount(), 2);
    // Going back from 0.225 to 0.3 takes 15 steps, so 40 frames are ample, and the volume must
    // stop at its target instead of running past it.
    Frames(40);
    EXPECT_FLOAT_EQ(MusicVolume(), 0.3f);
    EXPECT_EQ(sm->runningSequenceCount(), 1) << "the ramp ended on its target";

    sm->ChangeMusicVolume(0.5f);
    // The way from 0.3 to 0.15 is 30 steps of 0.005.
    Frames(31);
    EXPECT_FLOAT_EQ(MusicVolume(), 0.15f);
}

TEST_F(SoundManagerTest, SilentTrackWaitsAFramePerPass) {
    // A missing music file gives a silent clip (length 0); with a zero fade the sequence has
    // no wait of its own, and must still give the frame back.
    sm->maxMusicVolume = 0;
    sm->PlayBGMusics({hw::AudioClip::Silent("missing.ogg")});
    Frames(30);  // returns at all
    EXPECT_EQ(sm->runningSequenceCount(), 1);
}

TEST_F(SoundManagerTest, VibrationFollowsItsSwitch) {
    hw::RecordingVibration device;
    Services::vibration = &device;
    sm->Vibrate(20);
    sm->Vibrate(50);
    sm->SetVibration(false);
    sm->Vibrate(20);
    // The third request was made while the switch was off. It is dropped, not kept for later.
    EXPECT_EQ(device.requests(), (std::vector<int64_t>{20, 50}));
}

TEST_F(SoundManagerTest, ClearLoopSfxsStopsEveryLoopIncludingMusic) {
    REQUIRE_SOUND();
    sm->PlayBGMusics({low});
    Frames(30);
    // Looped, so it would go on past its 0.1 s and can be stopped only from outside.
    hw::AudioSource* looped = sm->PlaySfx(blip, 0, 0.8f, true);
    // The 3 s tone can't run out during the test. No frame is rendered after the clear, so what
    // has stopped was stopped by ClearLoopSfxs.
    hw::AudioSource* once = sm->PlaySfx(high);
    sm->ClearLoopSfxs();
    EXPECT_FALSE(looped->isPlaying());
    EXPECT_FALSE(Music()->isPlaying());
    EXPECT_TRUE(once->isPlaying());
}

// A button without a clip of its own plays the manager's clickClip; setting sfxClip overrides
// that.
TEST_F(SoundManagerTest, ButtonClickPlaysTheDefaultClick) {
    REQUIRE_SOUND();
    sm->clickClip = blip;
    hw::GameObject& button = engine->CreateGameObject("button");
    auto* click = button.AddComponent<ButtonClick>();
    hw::PointerEventData e;
    click->OnPointerClick(e);
    hw::AudioSource* s = sm->originAS.Get();
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(s->clip(), blip);
    EXPECT_FLOAT_EQ(s->volume(), 0.8f);
    click->sfxClip = high;
    click->OnPointerClick(e);
    // The first click is still sounding on the template, so the second one gets a new source,
    // which is added at the back of the pool.
    EXPECT_EQ(sm->asPool.back()->clip(), high);
    sm->SetSfx(false);
    size_t pool = sm->asPool.size();
    // Lets the blip on the template end. Its isPlaying can then be true only if the next click
    // starts something.
    Frames(12);
    click->OnPointerClick(e);
    EXPECT_EQ(sm->asPool.size(), pool);
    EXPECT_FALSE(sm->originAS->isPlaying()) << "effects off: no click";
}

// A screen document binds a button to _PlaySfx with the clip it plays; the loader resolves
// the clip, and names the binding when the clip is missing.
TEST_F(SoundFixture, AuthoredButtonPlaysTheClipItsBindingNames) {
    hw::TypeRegistry registry;
    hw::RegisterEngineTypes(registry);
    RegisterAudioTypes(registry);
    hw::AssetStore store(dir);
    hw::RegisterEngineLoaders(store, nullptr, {hw::DefaultGeneratedDir()});
    hw::LoadReport report;
    report.SetLogging(false);
    hw::GameObject* root = nullptr;
    {
        // The loader lives only in this block. The buttons are pressed after it is gone, so their
        // bindings have to work without it.
        hw::DocumentLoader loader(*engine, registry, dir, &store);
        // The stream is a temporary that closes at the end of the statement, so the file is
        // complete before the loader opens it. The manager's object is inactive in the document
        // and is switched on further down, before instance() is read.
        std::ofstream(dir / "screen.json") << R"({"id": "screen", "children": [
          {"id": "sm", "active": false, "components": [
             {"type": "SoundManager", "originAS": "src/AudioSource"}],
           "children": [{"id": "src", "components": [{"type": "AudioSource"}]}]},
          {"id": "win", "components": [{"type": "Button", "onClick": [
             {"target": "sm/SoundManager", "method": "_PlaySfx",
              "argument": {"clip": "sounds/win.ogg"}}]}]},
          {"id": "ghost", "components": [{"type": "Button", "onClick": [
             {"target": "sm/SoundManager", "method": "_PlaySfx",
              "argument": {"clip": "sounds/nope.ogg"}}]}]}]})";
        root = loader.InstantiatePrefab("screen.json", nullptr, report);
        ASSERT_NE(root, nullptr);
        std::string lines;
        for (const std::string& l : report.Lines()) lines += l + "\n";
        // Exactly one line is expected: the missing clip of the ghost button is reported, and the
        // rest of the document must load without complaint.
        ASSERT_EQ(report.Lines().size(), 1u) << lines;
        EXPECT_NE(lines.find("screen.json: ghost: Button.onClick[0].argument"), std::string::npos)
            << lines;
        EXPECT_NE(lines.find("cannot load asset 'sounds/nope.ogg'"), std::string::npos) << lines;
    }
    auto child = [root](const char* name) { return &root->transform().Find(name)->gameObject(); };
    child("sm")->SetActive(true);
    SoundManager* sm = SoundManager::instance();
    ASSERT_NE(sm, nullptr);

    std::string error;
    // The cast drops the const so that the pointer can be compared with the source's clip(). The
    // comparison is by address, so the store has to return the object that the binding already
    // holds.
    auto win = std::const_pointer_cast<hw::AudioClip>(store.Load<hw::AudioClip>("sounds/win.ogg", error));
    ASSERT_NE(win, nullptr) << error;
    child("win")->GetComponent<hw::Button>()->Press();
    // Clip and volume are set on the source even without an audio device, so only the isPlaying
    // check depends on HasSound.
    EXPECT_EQ(sm->originAS->clip(), win);
    EXPECT_FLOAT_EQ(sm->originAS->volume(), SoundManager::kDefaultSfxVolume);
    if (HasSound()) {
        EXPECT_TRUE(sm->originAS->isPlaying());
    }

    // Silences the first button's sound, so that a playing source after the next press could only
    // come from the ghost button.
    sm->originAS->Stop();
    child("ghost")->GetComponent<hw::Button>()->Press();  // no clip: nothing plays
    EXPECT_EQ(sm->originAS->clip(), win);
    EXPECT_FALSE(sm->originAS->isPlaying());
    EXPECT_EQ(sm->asPool.size(), 1u);
    // The call is static, so whatever the table holds would otherwise carry over to later tests in
    // the same process.
    hw::UiMethods::Clear();
}

}  // namespace
}  // namespace audio_test
