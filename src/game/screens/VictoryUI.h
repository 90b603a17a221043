#pragma once
// VictoryUI: the screen after a won level. It sits on an object that stays active (its timed
// sequences run there) and shows its `panel`. Open decides on an interstitial first (from the
// remote-configured level on; below it the result is only logged), then runs the opening: the
// open delay, the coin badge with the level's reward (flown into the counter 1.6 s later), the
// skin progress bar in normal mode, the panel, the celebration, and the action buttons once
// both 0.75 s have passed and the progress bar is done.
//
// Authored: coinValue, panel, skinProcessUI, bonusCoinText (its parent is the coin badge),
// winPS, optionBtns, sideBtns. Any of them may be missing: the screen still opens, closes and
// pays the level's coins.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Sequence.h"
#include "game/flow/FlowScreens.h"

namespace hw {
class GameObject;
class ParticleEffect;
class Text;
}  // namespace hw
class SkinProcessUI;

class VictoryUI : public hw::ComponentT<VictoryUI, VictoryScreen> {
  public:
    static constexpr float kCollectDelay = 1.6f;
    static constexpr float kEffectDelay = 0.1f;
    static constexpr float kButtonsDelay = 0.75f;

    int32_t coinValue = 3;
    hw::Handle<hw::GameObject> panel;
    hw::Handle<SkinProcessUI> skinProcessUI;
    hw::Handle<hw::Text> bonusCoinText;
    hw::Handle<hw::ParticleEffect> winPS;
    std::vector<hw::Handle<hw::GameObject>> optionBtns;
    std::vector<hw::Handle<hw::GameObject>> sideBtns;

    /// Seconds still to wait before the panel opens.
    float openDelay = 0;
    /// True while the skin progress bar runs and the action buttons wait for it.
    bool w8 = false;
    /// Whether the level won was the player's current one (set by Open).
    bool isCurrentLevel = false;

    void SetDelay(bool value) override { openDelay = value ? 1.0f : 0.0f; }
    void Open(bool currentLevel) override;
    /// Hides the panel and stops an opening still under way; a coin flight already scheduled
    /// still pays.
    void Close() override;
    void WaitFinish() { w8 = false; }
    /// Flies `amount` coins (those of the level won, counted when the badge showed: by the
    /// time they fly the next level may have started and reset the controller's count) into
    /// the counter and hides the badge.
    void collectCoin(int32_t amount);
    /// Between Open and Close, whether or not the panel is showing yet.
    bool isOpen() const { return opened_; }
    bool panelShown() const;
    /// Nothing of the last opening is still to come: the opening ended (or the screen was
    /// closed) and its coins have been handed to the coin flight.
    bool settled() const { return !openingSeq_.IsRunning() && pendingCollects_ == 0; }
    /// The analytics name / interstitial placement of a victory on that level.
    static std::string PlacementName(bool bonusLevel, int32_t levelId);

  private:
    hw::Sequence opening(bool currentLevel, bool justShowedInter);
    void StartOpening(bool currentLevel, bool justShowedInter);
    hw::GameObject* Badge() const;
    bool opened_ = false;
    hw::SequenceHandle openingSeq_;
    int pendingCollects_ = 0;
};
