/*
 * Keeps `on`, the manager's stored switch and the two objects in step. Enabling reads the switch
 * into `on`, a click flips `on` and writes it back, and both finish in ShowState.
 */
#include "game/audio/OnOffSetting.h"

#include "game/audio/SoundManager.h"

void OnOffSetting::OnEnable() {
    if (SoundManager* sm = SoundManager::instance()) {
        switch (setting) {
            case ESetting::HAPTIC:
                on = sm->vibration();
                break;
            case ESetting::MUSIC:
                on = sm->music();
                break;
            case ESetting::SOUND:
                on = sm->sfx();
                break;
            case ESetting::NOTIFI:
                break;  // keeps its own state
        }
    }
    ShowState();
}

void OnOffSetting::_click() {
    // Flips the state shown, without reading the stored switch again, so the store ends up
    // opposite to what the player saw.
    on = !on;
    if (SoundManager* sm = SoundManager::instance()) {
        switch (setting) {
            case ESetting::HAPTIC:
                sm->SetVibration(on);
                break;
            case ESetting::MUSIC:
                sm->SetMusic(on);
                break;
            case ESetting::SOUND:
                sm->SetSfx(on);
                break;
            case ESetting::NOTIFI:
                break;
        }
    }
    ShowState();
}

void OnOffSetting::ShowState() {
    // Either handle may be empty; the other object still follows `on`.
    if (hw::GameObject* o = onObj.Get()) o->SetActive(on);
    if (hw::GameObject* o = offObj.Get()) o->SetActive(!on);
}

