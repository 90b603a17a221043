#pragma once
// SkinProcessUI: the victory screen's skin progress bar. This build has no victory skin track
// yet, so the bar has nothing to show and reports finished at once, which lets the victory
// screen's buttons follow their fixed countdown.

#include "engine/core/Component.h"

class VictoryUI;

class SkinProcessUI : public hw::ComponentT<SkinProcessUI> {
  public:
    /// Shows the progress of the level just won; calls `victory.WaitFinish()` when done.
    void Show(VictoryUI& victory, bool isCurrentLevel);
};
