#pragma once
// Authored skeleton: bones, slots, skins and animations, parsed once and shared
// (read-only) by every Skeleton instance built from it. The JSON format is
// documented in docs/skeleton-format.md.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/core/Math.h"

namespace hw {

struct BoneData {
    std::string name;
    int parent = -1;  ///< index of an earlier bone, or -1 for a root
    float x = 0, y = 0;
    float rotation = 0;  ///< degrees, counter-clockwise
    float scaleX = 1, scaleY = 1;
    float length = 0;  ///< authoring aid only
};

struct SlotData {
    std::string name;
    int bone = 0;
    Color color;
    std::string attachmentName;  ///< setup-pose attachment; empty = nothing drawn
};

/// An atlas image placed relative to its slot's bone.
struct RegionAttachment {
    std::string name;    ///< the key the slot uses to ask for it
    std::string region;  ///< atlas region name
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
    float width = 1, height = 1;  ///< drawn size in skeleton units
    Vec2 pivot{0.5f, 0.5f};       ///< point of the image (0..1 of its size) placed at x, y
    Mat2D local;                  ///< bone space <- attachment space, computed at load
};

struct Skin {
    std::string name;
    /// Attachments per slot index (slots.size() entries); looked up by name.
    std::vector<std::vector<RegionAttachment>> slotAttachments;

    const RegionAttachment* Find(int slot, std::string_view attachmentName) const;
};

class SkeletonData {
  public:
    std::string fileName;  ///< for messages
    std::vector<BoneData> bones;
    std::vector<SlotData> slots;  ///< in draw order
    std::vector<Skin> skins;      ///< "default" first when present
    std::vector<Animation> animations;

    /// Parses `text`; on failure returns nullptr and, when `error` is given, one message
    /// naming `fileName` and the offending element. Never throws.
    static std::shared_ptr<SkeletonData> Parse(std::string_view text, std::string_view fileName,
                                               std::string* error = nullptr);
    /// Reads and parses a file; a missing file is an error like any other.
    static std::shared_ptr<SkeletonData> Load(const std::string& path,
                                              std::string* error = nullptr);

    int FindBoneIndex(std::string_view name) const;
    int FindSlotIndex(std::string_view name) const;
    const Skin* FindSkin(std::string_view name) const;
    const Skin* DefaultSkin() const { return defaultSkin_ >= 0 ? &skins[defaultSkin_] : nullptr; }
    const Animation* FindAnimation(std::string_view name) const;

  private:
    friend class SkeletonJsonReader;
    int defaultSkin_ = -1;
};

}  // namespace hw
