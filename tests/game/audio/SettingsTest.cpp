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

    /// A toggle bound to `_valueChanged` as a screen document binds it.
    SettingToggle* Toggle(SettingToggle::ESetting which, hw::Text** label = nullptr) {
        hw::GameObject& go = engine->CreateGameObject("toggle");
        go.SetActive(false);
        auto* toggle = go.AddComponent<hw::Toggle>();
        auto* st = go.AddComponent<SettingToggle>();
        st->eSetting = which;
        hw::Text* text =
            engine->CreateGameObject("label", &go.transform()).AddComponent<hw::Text>();
        st->statusText = text->handle();
        hw::PersistentCall call;
        call.target = hw::Handle<hw::Component>(st);
        call.method = "_valueChanged";
        toggle->onValueChanged.persistentCalls.push_back(call);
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

    hw::TypeRegistry registry;
    SoundManager* sm = nullptr;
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
            EXPECT_EQ(prefs->GetInt(c.key, -1), 1);
        }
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
    EXPECT_FALSE(music->isPlaying());
    EXPECT_EQ(sm->bgSource.Get(), nullptr);
    EXPECT_EQ(prefs->GetInt("music", -1), 1);
    st->toggle->SetIsOn(true);
    Frames(3);
    ASSERT_NE(sm->bgSource.Get(), nullptr);
    EXPECT_TRUE(sm->bgSource->isPlaying());
    float early = sm->bgSource->volume();
    EXPECT_GT(early, 0);
    EXPECT_LT(early, 0.3f) << "fading in";
    Frames(30);
    EXPECT_FLOAT_EQ(sm->bgSource->volume(), 0.3f);
}

}  // namespace
}  // namespace audio_test
