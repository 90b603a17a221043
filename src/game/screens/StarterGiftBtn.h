#pragma once
// StarterGiftBtn: the home screen's starter gift: a fixed skin set and a coin bonus for one
// rewarded video, through the claim dialog. Shown exactly while the player does not own the
// gift's skin set, however it was obtained (checked each time the button is shown).

#include "game/toolkit/VButton.h"

class StarterGiftBtn : public hw::ComponentT<StarterGiftBtn, VButton> {
  public:
    void OnEnable() override { check(); }
    /// Shows the button exactly while the gift's skin set is not owned.
    void check();

  protected:
    void click() override;
};
