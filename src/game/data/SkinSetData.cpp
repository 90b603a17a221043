/*
 * Picks the entries for one colour through a single helper that turns an index outside the list
 * into a default value.
 */
#include "game/data/SkinSetData.h"

namespace {

template <class T>
T At(const std::vector<T>& v, int i) {
    return i >= 0 && i < static_cast<int>(v.size()) ? v[static_cast<size_t>(i)] : T{};
}

}  // namespace

std::array<hw::Sprite, 2> SkinSetData::GetHomeSprs(int colorId) const {
    std::array<hw::Sprite, 2> out{};
    out[0] = At(home1Sprites, colorId);
    // With 3 success pictures out[1] stays empty, even for colour 0.
    if (homeSuccessSprites.size() == 4) out[1] = At(homeSuccessSprites, colorId);
    return out;
}

std::shared_ptr<const hw::SkeletonData> SkinSetData::GetWalkerSkeleton(int colorId) const {
    return At(walkerSkeletonDataAssets, colorId);
}
