#pragma once
// Image: a sprite (or, without one, a flat colour) stretched over its rect.
//
// `type` Filled draws the part `fillAmount` (0..1) of the sprite along `fillMethod`
// (horizontal from the left or vertical from the bottom), as progress bars use it;
// `preserveAspect` fits the sprite inside the rect keeping its proportions.
// Sliced (nine-patch) images are not supported; they draw as Simple.
//
// Authored fields: sprite (an asset reference, "atlas.json#region"), color, raycastTarget,
// imageType ("type" names the component in documents), fillMethod, fillAmount, preserveAspect.

#include "engine/data/AssetStore.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

namespace hw {

class Image : public ComponentT<Image, Graphic> {
  public:
    enum class Type : uint8_t { Simple, Sliced, Filled };
    enum class FillMethod : uint8_t { Horizontal, Vertical };

    /// What is drawn: set by code, or taken from `spriteAsset` when that is set and this is not.
    Sprite sprite;
    AssetRef<Sprite> spriteAsset;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    float fillAmount = 1;
    bool preserveAspect = false;

    /// The sprite drawn now (may be invalid: flat colour).
    const Sprite& activeSprite() const;
    /// Gives the rect the sprite's pixel size (one canvas unit per pixel) and collapses the
    /// anchors to a point, as a sized image needs. No sprite: nothing changes.
    void SetNativeSize();

    void SubmitUi(UiDrawContext& ctx) override;
};

}  // namespace hw
