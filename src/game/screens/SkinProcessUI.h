#pragma once
// SkinProcessUI: the victory screen's skin progress bar. Each won current normal level adds a
// point toward one of the five default shop skin sets; the bar rises on the victory screen, and
// when it is full the skin set is offered through the claim dialog ("Claim it", a rewarded
// video). Whether claimed or declined, the bar then drains and a new target is drawn from the
// remaining default sets (the old one excluded); its points start again at 0. With all five
// bought the bar stays hidden.
//
// The record is UserData.endGameSkinSetData = {target skin set, points}, changed in place.
// The bar sits inside the victory panel: Show prepares it, and its play sequence starts when
// the panel shows it. Every way it finishes calls VictoryUI.WaitFinish, which lets the victory
// screen show its buttons.
//
// Authored: slider (0..1), percentText, skeleton (the target's preview), jellyEffect.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Sequence.h"

namespace hw {
class SkeletonAnimation;
class Slider;
class Text;
}  // namespace hw
class JellyEffect;
class UserData;
class VictoryUI;

class SkinProcessUI : public hw::ComponentT<SkinProcessUI> {
  public:
    /// Rise and drain speeds, in bar fractions per second.
    static constexpr float kRiseSpeed = 0.3f;
    static constexpr float kDrainSpeed = 1.5f;

    hw::Handle<hw::Slider> slider;
    hw::Handle<hw::Text> percentText;
    hw::Handle<hw::SkeletonAnimation> skeleton;
    hw::Handle<JellyEffect> jellyEffect;

    // Run time.
    hw::Handle<VictoryUI> victoryUI;
    UserData* userData = nullptr;
    int32_t maxPoint = 10;
    std::vector<int32_t> availableSkinSetIds;
    std::shared_ptr<std::vector<int32_t>> currentProgress;
    bool full = false;
    bool awake = false;
    bool increase = false;
    float currentPercent = 0;
    float targetPercent = 0;
    /// True while the claim dialog opened by the bar is open.
    bool waitClaim = false;

    /// Prepares the bar for the victory just won; `increase` when it was the current level.
    void Show(VictoryUI& victory, bool increase);
    /// The play sequence starts each time the bar becomes visible.
    void OnEnable() override;
    /// Draws a new target among the default shop skin sets other than `prevSSId`; false (and
    /// the bar hidden, the victory screen released) when none is left.
    bool newMission(int32_t prevSSId);
    /// The percentage as shown: `fraction` × 100 rounded to the nearest integer, halves to the
    /// even one (0.125 shows "12%", 0.135 "14%").
    static std::string PercentText(float fraction);
    bool playing() const { return playSeq_.IsRunning(); }

  private:
    hw::Sequence play();
    void UpdateBar();
    void ShowTarget(int32_t skinSetId);
    void Finish();
    int32_t Target() const;
    hw::SequenceHandle playSeq_;
};
