/*
 * Makes the audio components usable from documents in two ways: the type registry gets their enums
 * and authored fields, and UiMethods gets the handlers that UI events call by name. Each handler
 * is a small lambda that turns the event's loosely typed argument into what the method takes,
 * through ArgBool, ArgFloat or a clip cast, or ignores it.
 */
#include "game/audio/RegisterAudioTypes.h"

#include <spdlog/spdlog.h>

#include "engine/data/TypeRegistry.h"
#include "engine/runtime/AssetCodecs.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiEvent.h"
#include "game/audio/ButtonClick.h"
#include "game/audio/OnOffSetting.h"
#include "game/audio/SettingToggle.h"
#include "game/audio/SoundManager.h"

namespace {

// Numbers count as true unless zero, so Int 2 and Float 0.5 both give true. Any other kind, a
// missing argument included, gives false, which for the Set... handlers below means switching off.
bool ArgBool(const hw::UiEventArg& a) {
    switch (a.kind) {
        case hw::UiEventArg::Kind::Bool:
            return a.b;
        case hw::UiEventArg::Kind::Int:
            return a.i != 0;
        case hw::UiEventArg::Kind::Float:
            return a.f != 0;
        default:
            return false;
    }
}

// Int and Float are converted; other kinds, Bool among them, give the fallback.
float ArgFloat(const hw::UiEventArg& a, float fallback) {
    switch (a.kind) {
        case hw::UiEventArg::Kind::Int:
            return float(a.i);
        case hw::UiEventArg::Kind::Float:
            return float(a.f);
        default:
            return fallback;
    }
}

void RegisterMethods() {
    using hw::UiEventArg;
    using hw::UiMethods;
    UiMethods::Register<SoundManager>("_PlaySfx", [](SoundManager& s, const UiEventArg& a) {
        // The loader gives clips out as const; the engine's clip loader makes plain clips.
        auto clip = std::const_pointer_cast<hw::AudioClip>(a.AssetAs<hw::AudioClip>());
        // The cast of a null pointer stays null, so this catches the missing clip. Without the
        // return, PlaySfx would put a null clip on a pooled source and start it.
        if (clip == nullptr) {
            spdlog::warn("SoundManager._PlaySfx on '{}': the binding has no clip argument "
                         "({{\"clip\": \"sounds/....ogg\"}}), nothing plays",
                         s.gameObject().name());
            return;
        }
        s._PlaySfx(clip);
    });
    UiMethods::Register<SoundManager>("PlayBtnClick",
                                      [](SoundManager& s, const UiEventArg&) { s.PlayBtnClick(); });
    UiMethods::Register<SoundManager>(
        "SetMusic", [](SoundManager& s, const UiEventArg& a) { s.SetMusic(ArgBool(a)); });
    UiMethods::Register<SoundManager>(
        "SetSfx", [](SoundManager& s, const UiEventArg& a) { s.SetSfx(ArgBool(a)); });
    UiMethods::Register<SoundManager>(
        "SetVibration", [](SoundManager& s, const UiEventArg& a) { s.SetVibration(ArgBool(a)); });
    UiMethods::Register<SoundManager>(
        "SetNotifi", [](SoundManager& s, const UiEventArg& a) { s.SetNotifi(ArgBool(a)); });
    // The fallback of 1 makes a binding without a number set the music to maxMusicVolume itself;
    // with 0.5 and a maximum of 0.3 the volume becomes 0.15.
    UiMethods::Register<SoundManager>(
        "DuckBgMusic", [](SoundManager& s, const UiEventArg& a) { s.DuckBgMusic(ArgFloat(a, 1)); });
    UiMethods::Register<SoundManager>(
        "ClearLoopSfxs", [](SoundManager& s, const UiEventArg&) { s.ClearLoopSfxs(); });
    // The event's argument is ignored because _valueChanged reads the state from the toggle
    // itself.
    UiMethods::Register<SettingToggle>(
        "_valueChanged", [](SettingToggle& t, const UiEventArg&) { t._valueChanged(); });
    UiMethods::Register<OnOffSetting>("_click",
                                      [](OnOffSetting& o, const UiEventArg&) { o._click(); });
}

}  // namespace

void RegisterAudioTypes(hw::TypeRegistry& r) {
    // The two enums number their switches differently: 1 is sfx here but MUSIC in the next table,
    // so one cannot stand in for the other.
    r.Enum<SettingToggle::ESetting>({{"music", SettingToggle::ESetting::music},
                                     {"sfx", SettingToggle::ESetting::sfx},
                                     {"vibration", SettingToggle::ESetting::vibration}});
    r.Enum<ESetting>({{"SOUND", ESetting::SOUND},
                      {"MUSIC", ESetting::MUSIC},
                      {"HAPTIC", ESetting::HAPTIC},
                      {"NOTIFI", ESetting::NOTIFI}});

    // The playlist, the source pool and the current music source are run-time state and get no
    // field; Awake puts originAS at the head of the pool.
    r.Component<SoundManager>("SoundManager")
        .Field("clickClip", &SoundManager::clickClip)
        .Field("maxMusicVolume", &SoundManager::maxMusicVolume)
        .Field("originAS", &SoundManager::originAS);
    // `toggle` may be left empty: Awake then takes the Toggle on the same object.
    r.Component<SettingToggle>("SettingToggle")
        .Field("eSetting", &SettingToggle::eSetting)
        .Field("statusText", &SettingToggle::statusText)
        .Field("toggle", &SettingToggle::toggle);
    // `on` is not authored, since OnEnable reads it from the manager for all settings but NOTIFI.
    r.Component<OnOffSetting>("OnOffSetting")
        .Field("setting", &OnOffSetting::setting)
        .Field("onObj", &OnOffSetting::onObj)
        .Field("offObj", &OnOffSetting::offObj);
    r.Component<ButtonClick>("ButtonClick").Field("sfxClip", &ButtonClick::sfxClip);

    RegisterMethods();
}
