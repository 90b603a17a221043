#pragma once
// VictoryUI: the screen shown after a won level. In this build it is a plain panel: Open shows
// it and its buttons lead on (next level, replay, home); the coin flight, skin bar and ad pacing
// come with the full result screen.

#include "engine/core/Component.h"

class VictoryUI : public hw::ComponentT<VictoryUI> {
  public:
    /// Whether the buttons appear after a pause (set by the try-skin track before opening).
    bool delay = false;
    /// Whether the level won was the player's current one (set by Open).
    bool isCurrentLevel = false;

    void SetDelay(bool value) { delay = value; }
    void Open(bool currentLevel);
    void Close();

    // Bound to the panel's buttons.
    void _NextLevel();
    void _Replay();
    void _Home();
};
