#pragma once
// SkinSetUI: one entry of the shop. Shown exactly when its skin set is unlocked. Until bought
// it shows a price badge with the rewarded videos watched so far and needed ("2/3"); the badge
// is the watch button. The count is kept under the preference key "skinset_videowatched_<id>"
// and never goes back (a value that is not a number reads as 0). The video that reaches the
// price buys the skin set and wears it. A bought entry not worn shows its wear button; the
// worn one shows its mark instead.
//
// Beyond the count, each entry previews its look: one walker per colour and the house.
//
// Authored: skinSetId, videoRequire (1), useBtn, rewardText (its parent is the price badge);
// the preview: skeletons (one per walker colour), houseImg; usedObj (the worn mark).

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace hw {
class GameObject;
class Image;
class SkeletonAnimation;
class Text;
}  // namespace hw
class ShopUI;

class SkinSetUI : public hw::ComponentT<SkinSetUI> {
  public:
    int32_t skinSetId = 0;
    int32_t videoRequire = 1;
    hw::Handle<hw::GameObject> useBtn;
    hw::Handle<hw::Text> rewardText;
    std::vector<hw::Handle<hw::SkeletonAnimation>> skeletons;
    hw::Handle<hw::Image> houseImg;
    hw::Handle<hw::GameObject> usedObj;

    // Run time.
    hw::Handle<ShopUI> shopUI;
    bool unlocked = false;
    bool bought = false;
    bool used = false;

    /// Redraws from the record; true when this skin set is the chosen one.
    bool Refresh();
    /// The price badge: one rewarded video ("BuySkinSet_<id>").
    void _watchVideo();
    void watchVideoSuccess();
    /// The wear button.
    void _clickUse();
    /// Worn or not; wearing writes the record.
    void Use(bool use);
    /// The same, drawn only (the record is not touched).
    void UseSkinSet(bool use);

    int32_t videoWatched() const;
    std::string PrefKey() const { return "skinset_videowatched_" + std::to_string(skinSetId); }

  private:
    void ShowCount();
    hw::GameObject* Badge() const;
    void ShowPreview();
    bool previewed_ = false;
};
