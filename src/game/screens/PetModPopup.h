#pragma once
// PetModPopup: the invitation to pet mode, shown once per installation at the first normal
// level start from the unlocking level on. Its play button enters pet mode behind the cover
// fade (hiding the popup there); its close button leaves the player in the level just begun.
//
// The "shown once" flag is the preference key "petmodchecked" (present, with the value 1,
// once the popup has been shown; never cleared by the game).

#include "game/flow/FlowScreens.h"

class PetModPopup : public hw::ComponentT<PetModPopup, StartOffer> {
  public:
    static constexpr const char* kCheckedKey = "petmodchecked";

    /// Whether the popup has been shown on this installation.
    static bool petModCheck();
    static void petModCheck(bool value);

    /// True when it opened the popup now.
    bool Check() override;
    /// The popup's play button.
    void _playPetMod();
    /// The popup's close button.
    void _close();
};
