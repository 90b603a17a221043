/*
 * Holds the pose of one skeleton instance on top of shared data. SetData makes the bone and slot
 * arrays match the data's arrays and points each element at its record, so an index means the same
 * bone or slot in both. Attachment names are resolved by FindAttachment, which asks the selected
 * skin before the default one. Local poses come from the setup functions or from callers, and
 * UpdateWorldTransform has to run afterwards before the world matrices reflect them. Skins,
 * records and attachments are raw pointers into the object that data_ keeps alive.
 */
#include "engine/anim/Skeleton.h"

#include <spdlog/spdlog.h>

namespace hw {

// Bones, slots and skin_ point into the old data, so they are all dropped before anything is
// rebuilt. Bone and Slot pointers obtained earlier must not be used after this call.
void Skeleton::SetData(std::shared_ptr<const SkeletonData> data) {
    data_ = std::move(data);
    skin_ = nullptr;
    bones_.clear();
    slots_.clear();
    if (!data_) return;
    bones_.resize(data_->bones.size());
    for (size_t i = 0; i < bones_.size(); ++i) bones_[i].data = &data_->bones[i];
    slots_.resize(data_->slots.size());
    for (size_t i = 0; i < slots_.size(); ++i) slots_[i].data = &data_->slots[i];
    // Runs last because it reads the record pointers set above. With skin_ null, setup attachments
    // are resolved in the default skin alone.
    SetToSetupPose();
}

const RegionAttachment* Skeleton::FindAttachment(int slotIndex,
                                                 std::string_view attachmentName) const {
    if (!data_) return nullptr;
    if (skin_) {
        if (const RegionAttachment* a = skin_->Find(slotIndex, attachmentName)) return a;
    }
    if (const Skin* def = data_->DefaultSkin()) return def->Find(slotIndex, attachmentName);
    return nullptr;
}

bool Skeleton::SetSkin(std::string_view name) {
    if (!data_) return false;
    const Skin* next = data_->FindSkin(name);
    if (!next) {
        spdlog::warn("skeleton '{}': unknown skin '{}', keeping the current one", data_->fileName,
                     name);
        return false;
    }
    // Must be read before skin_ is assigned, or it would be false on the first skin too.
    bool firstSkin = skin_ == nullptr;
    skin_ = next;
    for (size_t i = 0; i < slots_.size(); ++i) {
        Slot& slot = slots_[i];
        // Keep what the slot shows by name so a hand-set attachment survives a skin change.
        // A cleared slot stays cleared, except on the first skin: setup attachments that
        // exist only in named skins could not be resolved before one was chosen.
        static const std::string kNone;
        // The reference leads into the skeleton data, not into the slot, so it stays valid while
        // slot.attachment is overwritten.
        const std::string& wanted = slot.attachment ? slot.attachment->name
                                    : firstSkin     ? slot.data->attachmentName
                                                    : kNone;
        slot.attachment = wanted.empty() ? nullptr : FindAttachment(static_cast<int>(i), wanted);
    }
    return true;
}

bool Skeleton::SetAttachment(int slotIndex, std::string_view attachmentName) {
    if (slotIndex < 0 || slotIndex >= static_cast<int>(slots_.size())) return false;
    Slot& slot = slots_[slotIndex];
    if (attachmentName.empty()) {
        slot.attachment = nullptr;
        return true;
    }
    // A repeated name costs one comparison instead of a skin search, which suits timelines that
    // set it each frame.
    if (slot.attachment && slot.attachment->name == attachmentName) return true;
    const RegionAttachment* a = FindAttachment(slotIndex, attachmentName);
    if (!a) return false;
    slot.attachment = a;
    return true;
}

bool Skeleton::SetAttachment(std::string_view slotName, std::string_view attachmentName) {
    if (!data_) return false;
    int index = data_->FindSlotIndex(slotName);
    if (index < 0) {
        spdlog::warn("skeleton '{}': unknown slot '{}'", data_->fileName, slotName);
        return false;
    }
    if (!SetAttachment(index, attachmentName)) {
        spdlog::warn("skeleton '{}': slot '{}' has no attachment '{}' in skin '{}'",
                     data_->fileName, slotName, attachmentName,
                     skin_ ? skin_->name : std::string("default"));
        return false;
    }
    return true;
}

void Skeleton::SetBonesToSetupPose() {
    for (Bone& bone : bones_) {
        const BoneData& d = *bone.data;
        bone.x = d.x;
        bone.y = d.y;
        bone.rotation = d.rotation;
        bone.scaleX = d.scaleX;
        bone.scaleY = d.scaleY;
    }
}

void Skeleton::SetSlotsToSetupPose() {
    for (size_t i = 0; i < slots_.size(); ++i) {
        Slot& slot = slots_[i];
        slot.color = slot.data->color;
        const std::string& name = slot.data->attachmentName;
        slot.attachment = name.empty() ? nullptr : FindAttachment(static_cast<int>(i), name);
    }
}

void Skeleton::UpdateWorldTransform(const Mat2D& root) {
    // The mirror sits between root and bones: with an identity root and scaleX = -1, a parentless
    // bone at x = 10 ends up at x = -10.
    Mat2D mirroredRoot = root * Mat2D{scaleX, 0, 0, scaleY, 0, 0};
    for (Bone& bone : bones_) {
        Mat2D local = Mat2D::TRS({bone.x, bone.y}, bone.rotation, {bone.scaleX, bone.scaleY});
        // The loader guarantees parents come before their children.
        int parent = bone.data->parent;
        bone.world = (parent >= 0 ? bones_[parent].world : mirroredRoot) * local;
    }
}

// The pointer leads into bones_, so it is good until the next SetData; unknown names and an empty
// skeleton give null.
Bone* Skeleton::FindBone(std::string_view name) {
    int i = data_ ? data_->FindBoneIndex(name) : -1;
    return i >= 0 ? &bones_[i] : nullptr;
}

Slot* Skeleton::FindSlot(std::string_view name) {
    int i = data_ ? data_->FindSlotIndex(name) : -1;
    return i >= 0 ? &slots_[i] : nullptr;
}

}  // namespace hw
