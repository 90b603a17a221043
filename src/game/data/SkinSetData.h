#pragma once
// One normal-mode skin set: a walker skeleton and house pictures per colour. A value record,
// copied on every look-up; its id is its index in the catalogue (`Id` is never read).

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/anim/SkeletonData.h"
#include "engine/render/Sprite.h"

class SkinSetData {
  public:
    int32_t Id = 0;
    std::vector<std::shared_ptr<const hw::SkeletonData>> walkerSkeletonDataAssets;
    std::vector<hw::Sprite> home1Sprites;
    std::vector<hw::Sprite> homeSuccessSprites;
    bool lookDirection = false;

    /// [0] the house picture of `colorId`, [1] its full-house picture when the set authors one
    /// for every colour (exactly 4 entries), else none. A colour the set has no picture for
    /// gives none rather than reading past the list.
    std::array<hw::Sprite, 2> GetHomeSprs(int colorId) const;
    /// The walker skeleton of `colorId`, or null when the set has none for it.
    std::shared_ptr<const hw::SkeletonData> GetWalkerSkeleton(int colorId) const;
};
