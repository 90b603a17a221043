// Settings controls: the toggles and on/off buttons read the sound manager's switches when
// they appear, store what the player picks, and music follows its switch at once.

#include <gtest/gtest.h>

#include "SoundFixture.h"
#include "engine/data/TypeRegistry.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiEvent.h"
#include "game/audio/OnOffSetting.h"
#include "game/audio/RegisterAudioTypes.h"
#include "game/audio/SettingToggle.h"

namespace audio_test {
namespace {

// Checks the settings controls against a real SoundManager and preference store. Toggle and OnOff
// build a control on an inactive object, wire it, and only then activate it, so it reads the
// stored state once its setting is known. Tests then act as the player through SetIsOn or _click
// and look at the store, the label and the playing sources. The store holds the switches inverted:
// 1 is off, 0 or a missing key is on. Checks that need sound depend on a loopback audio device.
class SettingsTest : public SoundFixture {
  protected:
    void SetUp() override {
        SoundFixture::SetUp();
        RegisterAudioTypes(registry);  // the UI methods controls bind to
        sm = MakeManager();
    }
    void TearDown() override {
        hw::UiMethods::Clear();
        SoundFixture::TearDown();
    }

    /// A toggle bound to `_valueChanged` as a screen document binds it (and, as the shipped
    /// settings panel does, then to the sound manager's click).
    SettingToggle* Toggle(SettingToggle::ESetting which, hw::Text** label = nullptr,
                          bool withClick = false) {
        hw::GameObject& go = engine->CreateGameObject("toggle");
        go.SetActive(false);
        auto* toggle = go.AddComponent<hw::Toggle>();
        auto* st = go.AddComponent<SettingToggle>();
        st->eSetting = which;
        hw::Text* text =
            engine->CreateGameObject("label", &go.transform()).AddComponent<hw::Text>();
        st->statusText = text->handle();
        // Bound by target and method name, as a document does, so the name must be among those
        // registered in SetUp.
        hw::PersistentCall call;
        call.target = hw::Handle<hw::Component>(st);
        call.method = "_valueChanged";
        toggle->onValueChanged.persistentCalls.push_back(call);
        // Added second, so the switch is stored before the click sounds. push_back copies call,
        // which is why it can be reused.
        if (withClick) {
            call.target = hw::Handle<hw::Component>(sm);
            call.method = "PlayBtnClick";
            toggle->onValueChanged.persistentCalls.push_back(call);
        }
        toggle->onValueChanged.AddListener([this](bool) { ++valueChangedRaised; });
        go.SetActive(true);
        if (label) *label = text;
        return st;
    }
    struct Button {
        OnOffSetting* control;
        hw::GameObject* onLook;
        hw::GameObject* offLook;
    };
    Button OnOff(ESetting which) {
        hw::GameObject& go = engine->CreateGameObject("onoff");
        go.SetActive(false);
        Button b{go.AddComponent<OnOffSetting>(), &engine->CreateGameObject("on", &go.transform()),
                 &engine->CreateGameObject("off", &go.transform())};
        b.control->setting = which;
        b.control->onObj = b.onLook->handle();
        b.control->offObj = b.offLook->handle();
        go.SetActive(true);
        return b;
    }

    // True for music and clicks alike; pool entries whose source is gone are skipped.
    bool AnySourcePlays() const {
        for (const auto& h : sm->asPool)
            if (h.Get() != nullptr && h->isPlaying()) return true;
        return false;
    }

    hw::TypeRegistry registry;
    SoundManager* sm = nullptr;
    int valueChangedRaised = 0;
};

TEST_F(SettingsTest, FirstRunShowsEverythingOnExceptNotifications) {
    for (auto which : {SettingToggle::ESetting::music, SettingToggle::ESetting::sfx,
                       SettingToggle::ESetting::vibration}) {
        hw::Text* label = nullptr;
        SettingToggle* st = Toggle(which, &label);
        EXPECT_TRUE(st->toggle->isOn);
        EXPECT_EQ(label->text, "On");
    }
    for (ESetting which : {ESetting::SOUND, ESetting::MUSIC, ESetting::HAPTIC, ESetting::NOTIFI}) {
        Button b = OnOff(which);
        bool expectOn = which != ESetting::NOTIFI;
        EXPECT_EQ(b.control->on, expectOn) << int(which);
        EXPECT_EQ(b.onLook->activeSelf(), expectOn);
        EXPECT_EQ(b.offLook->activeSelf(), !expectOn);
    }
    // Showing the controls must not write the defaults: the key is still missing afterwards.
    EXPECT_FALSE(prefs->HasKey("music"));
}

TEST_F(SettingsTest, OnOffButtonStoresAndKeepsItsState) {
    struct Case {
        ESetting setting;
        const char* key;  // null: stores nothing
    };
    for (Case c : {Case{ESetting::SOUND, "sfx"}, Case{ESetting::MUSIC, "music"},
                   Case{ESetting::HAPTIC, "vibration"}, Case{ESetting::NOTIFI, nullptr}}) {
        SCOPED_TRACE(int(c.setting));
        Button b = OnOff(c.setting);
        bool before = b.control->on;
        b.control->_click();
        EXPECT_EQ(b.control->on, !before);
        EXPECT_EQ(b.onLook->activeSelf(), !before);
        EXPECT_EQ(b.offLook->activeSelf(), before);
        if (c.key) {
            // Each setting with a key starts on, so the first click stores 1, meaning off. The
            // fallback -1 tells a missing key from a stored 0 or 1.
            EXPECT_EQ(prefs->GetInt(c.key, -1), 1);
        }
        // Hiding and showing makes the control read its state again; NOTIFI has to keep its state
        // too, although it has no key here.
        b.control->gameObject().SetActive(false);
        b.control->gameObject().SetActive(true);
        EXPECT_EQ(b.control->on, !before) << "shown again: still as clicked";
    }
    EXPECT_FALSE(prefs->HasKey("notifi"));
}

TEST_F(SettingsTest, ToggleWritesItsSwitchAndLabel) {
    hw::Text* label = nullptr;
    SettingToggle* st = Toggle(SettingToggle::ESetting::vibration, &label);
    int raised = 0;
    sm->vibrationOnOff.Add([&] { ++raised; });
    st->toggle->SetIsOn(false);
    EXPECT_EQ(prefs->GetInt("vibration", -1), 1);
    EXPECT_EQ(label->text, "Off");
    EXPECT_EQ(raised, 1);
    // A toggle created later reads the stored value.
    hw::Text* label2 = nullptr;
    SettingToggle* again = Toggle(SettingToggle::ESetting::vibration, &label2);
    EXPECT_FALSE(again->toggle->isOn);
    EXPECT_EQ(label2->text, "Off");
}

TEST_F(SettingsTest, MusicToggleStopsAtOnceAndFadesBackIn) {
    if (!HasSound()) GTEST_SKIP() << "no loopback audio device";
    Clip track = hw::test::SineClip(440, 3.0f);
    sm->PlayBGMusics({track});
    Frames(30);
    hw::AudioSource* music = sm->bgSource.Get();
    ASSERT_TRUE(music != nullptr && music->isPlaying());
    SettingToggle* st = Toggle(SettingToggle::ESetting::music);
    st->toggle->SetIsOn(false);
    // No frame has run since the switch, so the music stops within the call itself and does not
    // fade out.
    EXPECT_FALSE(music->isPlaying());
    EXPECT_EQ(sm->bgSource.Get(), nullptr);
    EXPECT_EQ(prefs->GetInt("music", -1), 1);
    st->toggle->SetIsOn(true);
    // Three frames are 0.05 s: the volume has left 0 but not yet reached the full 0.3, which it
    // holds 30 frames later. bgSource is read afresh because the restarted music may use another
    // source.
    Frames(3);
    ASSERT_NE(sm->bgSource.Get(), nullptr);
    EXPECT_TRUE(sm->bgSource->isPlaying());
    float early = sm->bgSource->volume();
    EXPECT_GT(early, 0);
    EXPECT_LT(early, 0.3f) << "fading in";
    Frames(30);
    EXPECT_FLOAT_EQ(sm->bgSource->volume(), 0.3f);
}

// Opening the panel shows the stored state; it is not a click: a switch stored off raises
// none of its bindings, so no click sounds and nothing is stored again.
TEST_F(SettingsTest, CreatingASwitchStoredOffRunsNoneOfItsBindings) {
    // Without a click clip the silence checked below would prove nothing.
    sm->clickClip = hw::test::ConstantClip(0.2f, 0.1f);
    struct Case {
        SettingToggle::ESetting setting;
        const char* key;
    };
    for (Case c : {Case{SettingToggle::ESetting::music, "music"},
                   Case{SettingToggle::ESetting::vibration, "vibration"},
                   Case{SettingToggle::ESetting::sfx, "sfx"}}) {
        SCOPED_TRACE(c.key);
        prefs->SetInt(c.key, 1);
        valueChangedRaised = 0;
        int stored = 0;
        // All three switches are watched, so writing the wrong one is noticed too. The lambdas
        // refer to the local counter, so the events are cleared before it goes out of scope.
        sm->musicOnOff.Add([&stored] { ++stored; });
        sm->vibrationOnOff.Add([&stored] { ++stored; });
        sm->sfxOnOff.Add([&stored] { ++stored; });
        hw::Text* label = nullptr;
        SettingToggle* st = Toggle(c.setting, &label, /*withClick=*/true);
        EXPECT_FALSE(st->toggle->isOn);
        EXPECT_EQ(label->text, "Off");
        EXPECT_EQ(valueChangedRaised, 0);
        EXPECT_EQ(stored, 0);
        EXPECT_FALSE(AnySourcePlays()) << "a click sounded";
        EXPECT_EQ(prefs->GetInt(c.key, -1), 1);
        // The player's click still runs every binding.
        st->toggle->SetIsOn(true);
        // One raise runs both bindings: the stored 0 comes from _valueChanged and the sound from
        // PlayBtnClick.
        EXPECT_EQ(valueChangedRaised, 1);
        EXPECT_EQ(prefs->GetInt(c.key, -1), 0);
        if (HasSound()) {
            EXPECT_TRUE(AnySourcePlays()) << "the click";
        }
        sm->SetMusic(false);
        sm->musicOnOff.Clear();
        sm->vibrationOnOff.Clear();
        sm->sfxOnOff.Clear();
        // Twelve frames are 0.2 s, enough for the click to end, so the next case starts in
        // silence.
        Frames(12);
        // Switched back on in the store, so that only the next case's key is off.
        prefs->SetInt(c.key, 0);
    }
}

// The shipped music switch stores first, then clicks: the click takes the idle source the
// music just claimed, and the music moves on to another one. Both were left detuned by death
// sounds, and both must play in tune.
TEST_F(SettingsTest, MusicSwitchAfterDeathSoundsPlaysMusicAndClickInTune) {
    if (!HasSound()) GTEST_SKIP() << "no loopback audio device";
    sm->clickClip = hw::test::ConstantClip(0.2f, 0.1f);
    // Off before the tracks are handed over, so the manager knows them but does not start playing.
    sm->SetMusic(false);
    sm->PlayBGMusics({hw::test::SineClip(300, 3.0f), hw::test::SineClip(1200, 3.0f)});
    SettingToggle* st = Toggle(SettingToggle::ESetting::music, nullptr, /*withClick=*/true);
    ASSERT_FALSE(st->toggle->isOn);
    // Two death sounds at once, each jittered.
    for (int i = 0; i < 2; ++i)
        if (hw::AudioSource* s = sm->PlayRndSfx({hw::test::ConstantClip(0.1f, 0.1f)}))
            s->SetPitch(1.04f);
    // Two overlapping sounds need two sources, and the pool holds exactly two. Both now have pitch
    // 1.04, so whichever one the click or the music takes starts out detuned.
    ASSERT_EQ(sm->asPool.size(), 2u);
    // Lets both sounds end, so that their sources are idle and can be taken again.
    Frames(12);
    ASSERT_FALSE(AnySourcePlays());

    st->toggle->SetIsOn(true);
    hw::AudioSource* click = nullptr;
    for (const auto& h : sm->asPool)
        if (h->isPlaying() && h->clip() == sm->clickClip) click = h.Get();
    ASSERT_NE(click, nullptr);
    EXPECT_FLOAT_EQ(click->pitch(), 1);
    // The music has given its first source to the click, so bgSource is read only after these 0.5
    // s, when it has settled on another.
    Frames(30);
    hw::AudioSource* music = sm->bgSource.Get();
    ASSERT_NE(music, nullptr);
    ASSERT_TRUE(music->isPlaying());
    EXPECT_FLOAT_EQ(music->pitch(), 1);
}

}  // namespace
}  // namespace audio_test
