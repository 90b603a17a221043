#pragma once
// ClaimSkin: the one dialog that hands a skin set to the player. It shows the set on one
// walker of each colour with a claim button; when the claim costs a rewarded video it also
// has a decline button and the video icon. The starter gift's variant has its own title and
// a coin bonus that flies into the counter when claimed. A claim without a video only closes
// the dialog (the caller already gave the prize).
//
// The callers differ only in their arguments; the Open* helpers below are those arguments, so
// each caller states only what is its own.
//
// Authored: loseItBtn, rewardIcon, one00PercentsObj, bonusCoinText (its parent is the coin
// start point), claimContentText, labelImg, labelSprites (0: normal title, 1: gift title),
// skeletons (one per walker colour, in colour order).

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/render/Sprite.h"
#include "game/flow/FlowScreens.h"

namespace hw {
class GameObject;
class Image;
class SkeletonAnimation;
class Text;
}  // namespace hw

class ClaimSkin : public hw::ComponentT<ClaimSkin, SkinClaimDialog> {
  public:
    static constexpr float kSoundDelay = 0.5f;
    /// The starter gift's bonus flies as this many coins.
    static constexpr int kGiftCoins = 10;

    hw::Handle<hw::GameObject> loseItBtn;
    hw::Handle<hw::GameObject> rewardIcon;
    hw::Handle<hw::GameObject> one00PercentsObj;
    hw::Handle<hw::Text> bonusCoinText;
    hw::Handle<hw::Text> claimContentText;
    hw::Handle<hw::Image> labelImg;
    std::vector<hw::Sprite> labelSprites;
    std::vector<hw::Handle<hw::SkeletonAnimation>> skeletons;

    // Set by SetData.
    std::function<void()> claimCallback;
    std::function<void()> closeCallback;
    int32_t skinSetId = 0;
    bool showReward = false;
    bool isStarterPack = false;
    std::string placement;

    void SetData(int32_t skinSetId, std::function<void()> claimCallback,
                 std::function<void()> closeCallback, const std::string& placement, bool showReward,
                 bool isStarterPack, const std::string& claimContent) override;
    /// Bound to the claim button.
    void _claim();
    /// Bound to the decline button.
    void _ignoreIt();

    // The callers' arguments.
    /// A trial skin kept after its levels ("Keep it", a video).
    static void OpenForTrial(SkinClaimDialog& d, int32_t skinSetId, std::function<void()> onClose);
    /// The victory bar's target skin set ("Claim it", a video).
    static void OpenForVictoryBar(SkinClaimDialog& d, int32_t skinSetId,
                                  std::function<void()> onClose);
    /// The starter gift (its skin set and coin bonus from the configuration, a video).
    static void OpenForStarterGift(SkinClaimDialog& d, std::function<void()> followUp);
    /// A slot-machine prize, already bought by the machine (no video, no decline).
    static void OpenForSlotMachinePrize(SkinClaimDialog& d, int32_t skinSetId,
                                        std::function<void()> finished);

  private:
    void claimSuccess();
    void Hide();
};
