#include "game/audio/SettingToggle.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/audio/SoundManager.h"

void SettingToggle::Awake() {
    if (toggle.Get() == nullptr) toggle = hw::Handle<hw::Toggle>(GetComponent<hw::Toggle>());
    SoundManager* sm = SoundManager::instance();
    hw::Toggle* t = toggle.Get();
    if (t == nullptr || sm == nullptr) return;
    bool on = true;
    switch (eSetting) {
        case ESetting::music:
            on = sm->music();
            break;
        case ESetting::sfx:
            on = sm->sfx();
            break;
        case ESetting::vibration:
            on = sm->vibration();
            break;
    }
    // Without raising onValueChanged: the screen binds more than _valueChanged to it (the
    // click sound), and showing the stored state is not a player's click. Storing the same
    // value again would change nothing.
    t->SetIsOnWithoutNotify(on);
    UpdateLabel(t->isOn);
}

void SettingToggle::_valueChanged() {
    hw::Toggle* t = toggle.Get();
    SoundManager* sm = SoundManager::instance();
    if (t == nullptr || sm == nullptr) return;
    bool on = t->isOn;
    switch (eSetting) {
        case ESetting::vibration:
            sm->vibration(on);
            sm->vibrationOnOff.Invoke();
            break;
        case ESetting::sfx:
            sm->sfx(on);
            sm->sfxOnOff.Invoke();
            break;
        case ESetting::music:
            sm->SetMusic(on);
            break;
    }
    UpdateLabel(on);
}

void SettingToggle::UpdateLabel(bool on) {
    if (hw::Text* label = statusText.Get()) label->SetText(on ? "On" : "Off");
}

