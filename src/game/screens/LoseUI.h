#pragma once
// LoseUI: the screen shown after a lost level; a plain panel with next-level, replay and home
// buttons in this build (their actions are the flow's ResultScreens). One second after it
// opens it asks for an interstitial ("lose ") from the level GameConfig::LevelShowInterAd() on.

#include "engine/core/Sequence.h"
#include "game/flow/FlowScreens.h"

class LoseUI : public hw::ComponentT<LoseUI, LoseScreen> {
  public:
    bool isCurrentLevel = false;
    /// Seconds before the screen's content appears (as asked by Open).
    float delay = 0;

    void Open(bool currentLevel, float delaySeconds) override;
    /// Hides the screen and resets it for the next loss.
    void Close() override;

    void _NextLevel();
    void _Replay();
    void _Home();

  private:
    hw::Sequence interstitial(float delaySec);
};
