#pragma once
// LoseUI: the screen after a lost level. It sits on an object that stays active; its first
// child is the visible panel. Open blocks touches at once (blockRayImage), shows the panel
// after the asked delay with the lose sound 1.1 s later, and from the remote-configured level
// on asks for an interstitial 1 s after Open, whatever the panel's delay. The skip button
// works only on the player's current level; the next-level button shows only after a replayed
// earlier level (it leads on to the current one).
//
// Authored: skipBtn, nextBtn, blockRayImage. Any may be missing: the screen still opens and
// closes.

#include "engine/core/Handle.h"
#include "engine/core/Sequence.h"
#include "game/flow/FlowScreens.h"

namespace hw {
class Button;
class GameObject;
class Image;
}  // namespace hw

class LoseUI : public hw::ComponentT<LoseUI, LoseScreen> {
  public:
    static constexpr float kSoundDelay = 1.1f;
    static constexpr float kInterDelay = 1.0f;
    /// Placement of the lose interstitial, trailing blank included (reports rely on it).
    static constexpr const char* kInterPlacement = "lose ";

    hw::Handle<hw::Button> skipBtn;
    hw::Handle<hw::Button> nextBtn;
    hw::Handle<hw::Image> blockRayImage;

    bool isCurrentLevel = false;

    void Open(bool currentLevel, float delaySeconds) override;
    /// Unblocks touches and hides the panel (a panel still waiting its delay stays hidden).
    void Close() override;
    /// The first child, or null.
    hw::GameObject* Panel() const;
    bool panelShown() const;
    /// Between Open and Close, whether or not the panel is showing yet.
    bool isOpen() const { return opened_; }
    /// Nothing of the last opening is still to come (panel shown or cancelled, ad asked).
    bool settled() const { return openCall_ == 0 && runningSequenceCount() == 0; }

  private:
    void open();
    hw::Sequence showInter(float delay);
    hw::ScheduledCallId openCall_ = 0;
    bool opened_ = false;
};
