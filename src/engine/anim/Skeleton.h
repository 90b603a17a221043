#pragma once
// One posed instance of a SkeletonData: the bones' local pose, their world matrices,
// slot colours and the attachment each slot shows. Plain data; no engine objects.

#include <memory>
#include <string_view>
#include <vector>

#include "engine/anim/SkeletonData.h"
#include "engine/core/Math.h"

namespace hw {

struct Bone {
    const BoneData* data = nullptr;
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;  ///< local pose
    Mat2D world;  ///< valid after Skeleton::UpdateWorldTransform
};

struct Slot {
    const SlotData* data = nullptr;
    Color color;
    const RegionAttachment* attachment = nullptr;  ///< null = nothing drawn
};

class Skeleton {
  public:
    Skeleton() = default;
    explicit Skeleton(std::shared_ptr<const SkeletonData> data) { SetData(std::move(data)); }

    /// Re-initialises the instance from `data`: setup pose, the "default" skin's setup
    /// attachments, no skin selected. Null data gives an empty skeleton.
    void SetData(std::shared_ptr<const SkeletonData> data);
    const std::shared_ptr<const SkeletonData>& Data() const { return data_; }

    /// Selects a skin by name. Slots showing an attachment switch to the new skin's
    /// attachment of the same name (or the default skin's; neither: cleared). On the first
    /// skin chosen, empty slots also get their setup attachment from it. An unknown name logs a
    /// warning and keeps the current skin. Returns whether the skin was found.
    bool SetSkin(std::string_view name);
    const Skin* CurrentSkin() const { return skin_; }

    /// Shows `attachmentName` in `slotName`, looked up in the current skin, then the default
    /// skin; an empty name clears the slot. Unknown slot or attachment: warning, no change.
    bool SetAttachment(std::string_view slotName, std::string_view attachmentName);
    /// Same by slot index, without a warning (animation timelines use it every frame).
    bool SetAttachment(int slotIndex, std::string_view attachmentName);
    const RegionAttachment* FindAttachment(int slotIndex, std::string_view attachmentName) const;

    void SetToSetupPose() {
        SetBonesToSetupPose();
        SetSlotsToSetupPose();
    }
    void SetBonesToSetupPose();
    /// Setup colours and setup attachments (resolved in the current skin).
    void SetSlotsToSetupPose();

    /// Computes every bone's world matrix: root <- mirror scale <- bone chain.
    void UpdateWorldTransform(const Mat2D& root = {});

    Bone* FindBone(std::string_view name);
    Slot* FindSlot(std::string_view name);
    std::vector<Bone>& Bones() { return bones_; }
    const std::vector<Bone>& Bones() const { return bones_; }
    std::vector<Slot>& Slots() { return slots_; }
    const std::vector<Slot>& Slots() const { return slots_; }

    /// Mirroring: a negative scaleX flips left/right about the skeleton's origin.
    float scaleX = 1, scaleY = 1;
    /// Multiplies every slot colour (fades a whole character).
    Color color;

  private:
    std::shared_ptr<const SkeletonData> data_;
    const Skin* skin_ = nullptr;
    std::vector<Bone> bones_;
    std::vector<Slot> slots_;
};

}  // namespace hw
