#pragma once
// VictoryUI: the screen shown after a won level. In this build it is a plain panel: Open shows
// it (after the open delay, so the player sees the last walkers get home) and its buttons lead
// on (next level, replay, home). From the level GameConfig::LevelShowInterAd() on, opening goes
// through an interstitial request named "Victory_" ("BonusLevel_") + the level id; below it that
// name is logged as an event. The coin flight and skin bar come with the full result screen.

#include "game/flow/FlowScreens.h"

class VictoryUI : public hw::ComponentT<VictoryUI, VictoryScreen> {
  public:
    /// Seconds between Open and the panel showing (set before each opening).
    float openDelay = 0;
    /// Whether the level won was the player's current one (set by Open).
    bool isCurrentLevel = false;

    void SetDelay(bool value) override { openDelay = value ? 1.0f : 0.0f; }
    void Open(bool currentLevel) override;
    void Close() override;
    /// Between Open and Close, whether or not the panel is showing yet.
    bool isOpen() const { return opened_; }

    // Bound to the panel's buttons.
    void _NextLevel();
    void _Replay();
    void _Home();

  private:
    void StartOpening();
    void Show();
    bool opened_ = false;
};
