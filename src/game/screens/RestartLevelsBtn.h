#pragma once
// RestartLevelsBtn: on the screen shown when the current mode's level list is exhausted.
// After a rewarded video ("ReplayFromBeginning") the level in play (if any) stops, and behind
// the cover fade (0.5 s in, 0.3 s out) the current mode's list starts again from its first
// level. The chosen pet skin and the other mode's progress stay.

#include "game/toolkit/VButton.h"

class RestartLevelsBtn : public hw::ComponentT<RestartLevelsBtn, VButton> {
  public:
    static constexpr const char* kPlacement = "ReplayFromBeginning";

    void click() override;
    void restart();
};
