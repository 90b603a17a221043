/*
 * Helpers shared by the skin screens: Known checks an id against the catalogue, Dress and
 * DressWalkers put skeletons on previews, and SetShown switches an object that may be unset.
 */
#include "game/screens/SkinSetIds.h"

#include <set>
#include <string>
#include <utility>

#include <spdlog/spdlog.h>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/GameObject.h"
#include "game/flow/GamePlay.h"

namespace skin_ids {

bool Known(int32_t id, std::string_view where) {
    // Negative ids stand for no skin set, so they fail without a warning.
    if (id < 0) return false;
    GamePlay* gp = GamePlay::instance();
    const SkinSetAsset* cat = gp != nullptr ? gp->skinSetAsset.get() : nullptr;
    // Ids are indices into the catalogue: with 12 sets, 11 passes and 12 does not.
    if (cat != nullptr && id < static_cast<int32_t>(cat->skinSetDatas.size())) return true;
    // Kept for the whole run, so each place and id pair is logged once, however often a screen
    // refreshes.
    static std::set<std::pair<std::string, int32_t>> reported;
    if (reported.emplace(std::string(where), id).second)
        spdlog::warn("{}: skin set {} is not in the skin catalogue ({} sets); skipped", where, id,
                     cat != nullptr ? cat->skinSetDatas.size() : 0);
    return false;
}

void Dress(hw::SkeletonAnimation* preview, std::shared_ptr<const hw::SkeletonData> data) {
    if (preview == nullptr) return;
    preview->skeletonData = std::move(data);
    preview->startingAnimation = "idle";
    preview->startingLoop = true;
    // Comes last, after the fields it is to start from are set.
    preview->Initialize();
}

void DressWalkers(const std::vector<hw::Handle<hw::SkeletonAnimation>>& previews,
                  const SkinSetData& set) {
    // The position in the list is the walker colour, so an unset preview is skipped without
    // shifting the others.
    for (size_t i = 0; i < previews.size(); ++i)
        Dress(previews[i].Get(), set.GetWalkerSkeleton(static_cast<int>(i)));
}

void SetShown(const hw::Handle<hw::GameObject>& h, bool shown) {
    if (hw::GameObject* go = h.Get()) go->SetActive(shown);
}

}  // namespace skin_ids
