/*
 * Draws the current pose of the SkeletonAnimation beside it as one atlas quad per draw item,
 * scaled into canvas units and tinted by the graphic's colour.
 */
#include "engine/ui/SkeletonGraphic.h"

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/GameObject.h"

namespace hw {

void SkeletonGraphic::SubmitUi(UiDrawContext& ctx) {
    SkeletonAnimation* anim = GetComponent<SkeletonAnimation>();
    // An atlas set by code wins over the authored asset.
    const TextureAtlas* a = atlas ? atlas.get() : atlasAsset.get();
    if (anim == nullptr || a == nullptr || anim->skeletonData == nullptr) return;
    const Color tintColor = DrawColor(ctx.groupAlpha);
    if (tintColor.a <= 0) return;
    const float s = skeletonScale;
    const auto& items = anim->UpdateDrawItems(Mat2D{s, 0, 0, s, 0, 0});
    for (const SkeletonDrawItem& item : items) {
        const AtlasRegion* region = a->Find(item.region);
        // An item with no region in this atlas is skipped; the rest of the pose still draws.
        if (region == nullptr) continue;
        ctx.list.AddQuad(a->GetTexture(), region->rect,
                         ctx.QuadMatrix(ctx.localToScreen * item.world), {item.width, item.height},
                         item.pivot, tintColor * item.color, ctx.key);
    }
}

}  // namespace hw
