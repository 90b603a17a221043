/*
 * Flattens a posed skeleton into quads by walking its slots, using bone world matrices that must
 * already be up to date.
 */
#include "engine/anim/SkeletonDrawItems.h"

#include "engine/anim/Skeleton.h"

namespace hw {

void CollectDrawItems(const Skeleton& skeleton, std::vector<SkeletonDrawItem>& out) {
    out.clear();
    const auto& bones = skeleton.Bones();
    for (const Slot& slot : skeleton.Slots()) {
        const RegionAttachment* a = slot.attachment;
        if (!a) continue;
        Color c = skeleton.color * slot.color;
        if (c.a <= 0) continue;
        SkeletonDrawItem& item = out.emplace_back();
        item.region = a->region;
        // The rightmost matrix applies first: attachment space to bone space, then bone space to
        // world.
        item.world = bones[slot.data->bone].world * a->local;
        item.width = a->width;
        item.height = a->height;
        item.pivot = a->pivot;
        item.color = c;
    }
}

}  // namespace hw
