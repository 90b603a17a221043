#pragma once
// A button that flips one switch of the sound manager and shows one of two looks. Authored:
// setting, onObj, offObj (optional); its button's onClick is bound to `_click`.
// The NOTIFI control only flips its own look: nothing in the game reads that switch.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "game/audio/ESetting.h"

class OnOffSetting : public hw::ComponentT<OnOffSetting> {
  public:
    ESetting setting = ESetting::SOUND;
    hw::Handle<hw::GameObject> onObj;
    hw::Handle<hw::GameObject> offObj;
    // The state shown; NOTIFI controls keep it (off at first), the others re-read it when shown.
    bool on = false;

    void _click();

    void OnEnable() override;

  private:
    void ShowState();
};
