#pragma once
// SkeletonGraphic: draws the SkeletonAnimation on the same object inside a canvas (skin
// previews in panels). The animation itself is advanced by the animation system as in the
// world; this only draws its pose, `skeletonScale` canvas units per skeleton unit, from the
// object's origin, tinted by `color` and the opacity groups.
// Hit tests use the object's rect, like any graphic.
//
// Authored fields: atlas (asset reference), skeletonScale, color, raycastTarget.

#include <memory>

#include "engine/data/AssetStore.h"
#include "engine/render/TextureAtlas.h"
#include "engine/ui/Graphic.h"

namespace hw {

class SkeletonGraphic : public ComponentT<SkeletonGraphic, Graphic> {
  public:
    /// The atlas the skeleton's attachments are regions of: set by code, or from atlasAsset.
    std::shared_ptr<const TextureAtlas> atlas;
    AssetRef<TextureAtlas> atlasAsset;
    float skeletonScale = 1;

    SkeletonGraphic() { raycastTarget = false; }

    void SubmitUi(UiDrawContext& ctx) override;
};

}  // namespace hw
