#pragma once
// SMItem: one cell of the slot machine's ring. It holds either a skin set the player does not
// own yet (shown on a walker of a random colour) or a pile of coins (its amount drawn when the
// cell is redrawn). When the light passes, the cell lights up and its trail fades out over
// half a second.
//
// Authored: trailImg, lightImg, skeleton (a UI walker skeleton), amountText (its parent object
// is the coin pile).

#include <cstdint>
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Sequence.h"

namespace hw {
class Image;
class SkeletonAnimation;
class Text;
}  // namespace hw

class SMItem : public hw::ComponentT<SMItem> {
  public:
    /// Trail alpha lost per second of a running fade.
    static constexpr float kTrailFadeSpeed = 2.0f;

    hw::Handle<hw::Image> trailImg;
    hw::Handle<hw::Image> lightImg;
    hw::Handle<hw::SkeletonAnimation> skeleton;
    hw::Handle<hw::Text> amountText;

    /// A positive skin-set id, or -1 for a coin cell.
    int32_t skinSetId = -1;
    /// The coin amount of a coin cell (drawn by RefreshGraphic).
    int32_t coin = 0;
    hw::Color trailColor = hw::Color::White().WithAlpha(0);

    void Start() override;

    void SetSkinSet(int32_t id, bool refreshGraphic);
    /// Shows the skin set or the coin pile; a coin cell draws its amount now.
    void RefreshGraphic();
    /// The light on or off; switching on restarts the trail at full and fades it out.
    void SetLightOn(bool on);
    /// The won cell gets ready to be claimed (a skin cell's walker starts running).
    void ReadyClaim();
    /// Gives the prize and calls `finished` (at once for coins; when the claim dialog closes
    /// for a skin set).
    void Claim(std::function<void()> finished);

    bool isCoin() const { return skinSetId < 0; }
    bool lightOn() const;
    float trailAlpha() const { return trailColor.a; }
    hw::GameObject* coinPile() const;

  private:
    hw::Sequence fadeTrail();
    void ApplyTrail();
};
