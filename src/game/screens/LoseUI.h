#pragma once
// LoseUI: the screen shown after a lost level; a plain panel with next-level, replay and home
// buttons in this build. Also holds the button actions both result screens share.

#include "engine/core/Component.h"

class LoseUI : public hw::ComponentT<LoseUI> {
  public:
    bool isCurrentLevel = false;
    /// Seconds before the screen's content appears (as asked by Open).
    float delay = 0;

    void Open(bool currentLevel, float delaySeconds);
    /// Hides the screen and resets it for the next loss.
    void Close();

    void _NextLevel();
    void _Replay();
    void _Home();
};

/// What the next-level, replay and home buttons of the result screens do.
struct ResultScreens {
    /// Starts the current level of the mode and closes both result screens.
    static void NextLevel();
    /// Stops the level at once, replays it and closes both result screens.
    static void Replay();
    static void Home();
};
