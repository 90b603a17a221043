#pragma once
// What the skin screens share about skin-set ids: whether the catalogue knows one, and the
// shown/hidden helper they all use. An id the catalogue does not know (a hand-edited record,
// an authored list that outgrew the catalogue) is never shown or offered; it is reported once
// per place and id, so a screen that refreshes every level does not flood the log.

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Handle.h"

namespace hw {
class GameObject;
class SkeletonAnimation;
class SkeletonData;
}  // namespace hw
class SkinSetData;

namespace skin_ids {

/// True when the controller's skin catalogue has `id` (negative ids mean "none" and are not
/// known). An unknown non-negative id is logged once for `where` (the component and field).
bool Known(int32_t id, std::string_view where);

/// Gives a preview the walker skeleton `data`, breathing ("idle", looping), from its setup pose.
void Dress(hw::SkeletonAnimation* preview, std::shared_ptr<const hw::SkeletonData> data);
/// Preview i gets the set's walker of colour i.
void DressWalkers(const std::vector<hw::Handle<hw::SkeletonAnimation>>& previews,
                  const SkinSetData& set);

/// Shows or hides the object when there is one.
void SetShown(const hw::Handle<hw::GameObject>& h, bool shown);

}  // namespace skin_ids
