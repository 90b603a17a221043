/*
 * Turns skeleton JSON into a SkeletonData and answers name lookups on it. Load reads a file and
 * passes its text to Parse, which runs a SkeletonJsonReader over the document in a fixed order:
 * bones, slots, skins, animations. Later sections turn names from earlier ones into indices, so
 * that order cannot be changed freely. The first error ends the reading; it is logged, handed to
 * the caller if asked for, and the partly filled object is dropped, so a caller gets a fully read
 * skeleton or null.
 */
#include "engine/anim/SkeletonData.h"

#include <spdlog/spdlog.h>

#include "engine/anim/AnimJson.h"

namespace hw {

using animjson::Json;

// A bad index and a name this skin lacks both give null, which is what lets
// Skeleton::FindAttachment go on to the default skin.
const RegionAttachment* Skin::Find(int slot, std::string_view attachmentName) const {
    if (slot < 0 || slot >= static_cast<int>(slotAttachments.size())) return nullptr;
    for (const RegionAttachment& a : slotAttachments[slot]) {
        if (a.name == attachmentName) return &a;
    }
    return nullptr;
}

// Also called during loading, when it sees just the bones read so far; the duplicate and parent
// checks in ReadBones depend on that.
int SkeletonData::FindBoneIndex(std::string_view name) const {
    for (size_t i = 0; i < bones.size(); ++i) {
        if (bones[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

// The result indexes Skin::slotAttachments and Skeleton's slots as well as this array, so the
// order of slots must not change after loading.
int SkeletonData::FindSlotIndex(std::string_view name) const {
    for (size_t i = 0; i < slots.size(); ++i) {
        if (slots[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

// The pointer leads into the skins vector, so it is valid while this object lives and the vector
// is not modified.
const Skin* SkeletonData::FindSkin(std::string_view name) const {
    for (const Skin& s : skins) {
        if (s.name == name) return &s;
    }
    return nullptr;
}

const Animation* SkeletonData::FindAnimation(std::string_view name) const {
    for (const Animation& a : animations) {
        if (a.name == name) return &a;
    }
    return nullptr;
}

/// Reads the document section by section; stops at the first error.
class SkeletonJsonReader {
  public:
    // Keeps a reference to `data`, which must outlive the reader and is filled in place, even when
    // a later section fails.
    SkeletonJsonReader(SkeletonData& data, std::string_view fileName) : d_(data), r_(fileName) {}

    bool Read(const Json& root);
    const std::string& Error() const { return r_.error(); }

  private:
    bool ReadBones(const Json& arr);
    bool ReadSlots(const Json& arr);
    bool ReadSkins(const Json& obj);
    bool ReadAttachment(const Json& obj, RegionAttachment& a, const std::string& where);
    bool ReadAnimation(const std::string& name, const Json& obj);
    bool ReadCurve(const Json& key, Curve& curve, const std::string& where);
    template <typename Key, typename ReadValue>
    bool ReadKeys(const Json& arr, std::vector<Key>& keys, const std::string& where,
                  ReadValue readValue, float& lastTime);

    SkeletonData& d_;
    animjson::Reader r_;
};

bool SkeletonJsonReader::Read(const Json& root) {
    if (!root.is_object()) return r_.Fail("", "the document must be an object");
    r_.WarnUnknownKeys(root, {"bones", "slots", "skins", "animations"}, "skeleton");
    const Json* bones = nullptr;
    const Json* slots = nullptr;
    const Json* skins = nullptr;
    const Json* anims = nullptr;
    // The pointers start as null, and the checks below take a null one as an absent section: bones
    // are required, the other three are optional.
    if (!r_.Array(root, "bones", bones, "skeleton") ||
        !r_.Array(root, "slots", slots, "skeleton") ||
        !r_.Object(root, "skins", skins, "skeleton") ||
        !r_.Object(root, "animations", anims, "skeleton"))
        return false;
    if (!bones || bones->empty()) return r_.Fail("skeleton", "no bones");
    if (!ReadBones(*bones)) return false;
    if (slots && !ReadSlots(*slots)) return false;
    if (skins && !ReadSkins(*skins)) return false;
    if (anims) {
        for (auto it = anims->begin(); it != anims->end(); ++it) {
            if (!ReadAnimation(it.key(), it.value())) return false;
        }
    }
    return true;
}

bool SkeletonJsonReader::ReadBones(const Json& arr) {
    for (size_t i = 0; i < arr.size(); ++i) {
        const Json& b = arr[i];
        // The index identifies the entry in messages until its name is known; after that the name
        // is used.
        std::string where = "bone #" + std::to_string(i);
        if (!b.is_object()) return r_.Fail(where, "must be an object");
        BoneData bone;
        if (!r_.String(b, "name", bone.name, where)) return false;
        if (bone.name.empty()) return r_.Fail(where, "has no name");
        where = "bone '" + bone.name + "'";
        // Checked before the bone is appended, so it cannot match itself.
        if (d_.FindBoneIndex(bone.name) >= 0) return r_.Fail(where, "defined twice");
        r_.WarnUnknownKeys(
            b, {"name", "parent", "x", "y", "rotation", "scaleX", "scaleY", "length"}, where);
        std::string parent;
        if (!r_.String(b, "parent", parent, where) || !r_.Float(b, "x", bone.x, where) ||
            !r_.Float(b, "y", bone.y, where) || !r_.Float(b, "rotation", bone.rotation, where) ||
            !r_.Float(b, "scaleX", bone.scaleX, where) ||
            !r_.Float(b, "scaleY", bone.scaleY, where) ||
            !r_.Float(b, "length", bone.length, where))
            return false;
        if (!parent.empty()) {
            // Parents must come first so world transforms can be computed in one pass.
            bone.parent = d_.FindBoneIndex(parent);
            // The bone being read is not in d_.bones yet, so one that names itself as parent fails
            // here too. An accepted parent therefore has a smaller index than its child: bone #2
            // can hang from #0 or #1, not from #2 or #3.
            if (bone.parent < 0)
                return r_.Fail(where, "unknown parent '" + parent + "' (parents are listed first)");
        }
        d_.bones.push_back(std::move(bone));
    }
    return true;
}

// Needs d_.bones to be complete, since each slot stores its bone as an index. Slots keep their
// document order, and Skeleton::SetData builds its slot array in the same order.
bool SkeletonJsonReader::ReadSlots(const Json& arr) {
    for (size_t i = 0; i < arr.size(); ++i) {
        const Json& s = arr[i];
        std::string where = "slot #" + std::to_string(i);
        if (!s.is_object()) return r_.Fail(where, "must be an object");
        SlotData slot;
        if (!r_.String(s, "name", slot.name, where)) return false;
        if (slot.name.empty()) return r_.Fail(where, "has no name");
        where = "slot '" + slot.name + "'";
        if (d_.FindSlotIndex(slot.name) >= 0) return r_.Fail(where, "defined twice");
        r_.WarnUnknownKeys(s, {"name", "bone", "color", "attachment"}, where);
        std::string bone;
        if (!r_.String(s, "bone", bone, where) || !r_.ColorField(s, "color", slot.color, where) ||
            !r_.String(s, "attachment", slot.attachmentName, where))
            return false;
        slot.bone = d_.FindBoneIndex(bone);
        // A slot without a bone is rejected as well: bones cannot have empty names, so an empty
        // string finds nothing.
        if (slot.bone < 0) return r_.Fail(where, "unknown bone '" + bone + "'");
        d_.slots.push_back(std::move(slot));
    }
    return true;
}

// Expects the caller to have set a.name, which serves as the fallback region name.
bool SkeletonJsonReader::ReadAttachment(const Json& obj, RegionAttachment& a,
                                        const std::string& where) {
    if (!obj.is_object()) return r_.Fail(where, "must be an object");
    r_.WarnUnknownKeys(
        obj,
        {"region", "x", "y", "rotation", "scaleX", "scaleY", "width", "height", "pivotX", "pivotY"},
        where);
    // Set before the fields are read, so a "region" field in the document replaces it.
    a.region = a.name;
    if (!r_.String(obj, "region", a.region, where) || !r_.Float(obj, "x", a.x, where) ||
        !r_.Float(obj, "y", a.y, where) || !r_.Float(obj, "rotation", a.rotation, where) ||
        !r_.Float(obj, "scaleX", a.scaleX, where) || !r_.Float(obj, "scaleY", a.scaleY, where) ||
        !r_.Float(obj, "width", a.width, where) || !r_.Float(obj, "height", a.height, where) ||
        !r_.Float(obj, "pivotX", a.pivot.x, where) || !r_.Float(obj, "pivotY", a.pivot.y, where))
        return false;
    // Zero is accepted; just negative sizes are refused.
    if (a.width < 0 || a.height < 0) return r_.Fail(where, "width and height must not be negative");
    // The offset matrix is built once here. Code that later changes x, y, rotation or scale has to
    // rebuild it, as nothing in this reader does so again.
    a.local = Mat2D::TRS({a.x, a.y}, a.rotation, {a.scaleX, a.scaleY});
    return true;
}

// Walks three nested objects: skin name, slot name, attachment name. Slots must have been read
// already, both to resolve their names and to size each skin's table.
bool SkeletonJsonReader::ReadSkins(const Json& obj) {
    for (auto it = obj.begin(); it != obj.end(); ++it) {
        Skin skin;
        skin.name = it.key();
        // One list per slot, including slots this skin never mentions, so Skin::Find can index by
        // slot number and simply finds an empty list there.
        skin.slotAttachments.resize(d_.slots.size());
        std::string where = "skin '" + skin.name + "'";
        if (!it->is_object()) return r_.Fail(where, "must be an object of slots");
        for (auto s = it->begin(); s != it->end(); ++s) {
            int slot = d_.FindSlotIndex(s.key());
            if (slot < 0) return r_.Fail(where, "unknown slot '" + s.key() + "'");
            if (!s->is_object())
                return r_.Fail(where, "slot '" + s.key() + "' must be an object of attachments");
            for (auto a = s->begin(); a != s->end(); ++a) {
                RegionAttachment att;
                att.name = a.key();
                if (!ReadAttachment(
                        a.value(), att,
                        where + ": slot '" + s.key() + "': attachment '" + a.key() + "'"))
                    return false;
                skin.slotAttachments[slot].push_back(std::move(att));
            }
        }
        d_.skins.push_back(std::move(skin));
    }
    // Runs once the skins are all stored and records the default one by index, which stays right
    // even if the vector moves its elements. Without a skin of that name, defaultSkin_ keeps its
    // initial value.
    for (size_t i = 0; i < d_.skins.size(); ++i) {
        if (d_.skins[i].name == "default") d_.defaultSkin_ = static_cast<int>(i);
    }
    return true;
}

// Accepts a curve name or four bezier numbers. A key with no "curve" field succeeds and keeps the
// values its Curve was constructed with.
bool SkeletonJsonReader::ReadCurve(const Json& key, Curve& curve, const std::string& where) {
    auto it = key.find("curve");
    if (it == key.end()) return true;
    if (it->is_string()) {
        const std::string& s = it->get_ref<const std::string&>();
        if (s == "linear") {
            curve.type = CurveType::Linear;
        } else if (s == "stepped") {
            curve.type = CurveType::Stepped;
        } else {
            return r_.Fail(where, "unknown curve '" + s + "' (linear, stepped or [x1,y1,x2,y2])");
        }
        return true;
    }
    if (it->is_array() && it->size() == 4) {
        float v[4];
        for (int i = 0; i < 4; ++i) {
            if (!(*it)[i].is_number()) return r_.Fail(where, "bezier curve values must be numbers");
            v[i] = (*it)[i].get<float>();
        }
        curve.type = CurveType::Bezier;
        // Control times outside 0..1 would make time run backwards between two keys.
        curve.cx1 = Clamp01(v[0]);
        // The value coordinates are not clamped, so a curve may overshoot its end values: [0.25,
        // 1.5, 1.2, 1] is stored as cx1 = 0.25, cy1 = 1.5, cx2 = 1, cy2 = 1.
        curve.cy1 = v[1];
        curve.cx2 = Clamp01(v[2]);
        curve.cy2 = v[3];
        return true;
    }
    return r_.Fail(where, "'curve' must be \"linear\", \"stepped\" or [x1, y1, x2, y2]");
}

// The loop shared by the timeline types: it checks the array, the times and their order, while
// readValue fills in what is particular to Key. lastTime is carried by reference through an
// animation's timelines and never decreases, so it ends up as the latest key time among them. An
// empty array is accepted and yields no keys.
template <typename Key, typename ReadValue>
bool SkeletonJsonReader::ReadKeys(const Json& arr, std::vector<Key>& keys, const std::string& where,
                                  ReadValue readValue, float& lastTime) {
    if (!arr.is_array()) return r_.Fail(where, "must be an array of keys");
    // Lower than any accepted time, so the first key passes the order check.
    float prev = -1;
    for (size_t i = 0; i < arr.size(); ++i) {
        const Json& k = arr[i];
        std::string kw = where + " key #" + std::to_string(i);
        if (!k.is_object()) return r_.Fail(kw, "must be an object");
        Key key;
        if (!r_.Float(k, "time", key.time, kw) || !readValue(k, key, kw)) return false;
        if (key.time < 0) return r_.Fail(kw, "time must not be negative");
        // Equal times are allowed: 0, 0.5, 0.5 is accepted, while 0, 0.5, 0.4 fails at key #2.
        if (key.time < prev) return r_.Fail(kw, "keys must be in time order");
        prev = key.time;
        lastTime = std::max(lastTime, key.time);
        keys.push_back(std::move(key));
    }
    return true;
}

// Assembles the animation in a local object and appends it at the end, once its timelines have
// been read and the duration is known. Bone and slot names become indices here, so the stored
// timelines carry no names to look up.
bool SkeletonJsonReader::ReadAnimation(const std::string& name, const Json& obj) {
    std::string where = "animation '" + name + "'";
    if (!obj.is_object()) return r_.Fail(where, "must be an object");
    r_.WarnUnknownKeys(obj, {"duration", "bones", "slots"}, where);
    Animation anim;
    anim.name = name;
    float lastTime = 0;
    float duration = -1;
    const Json* bones = nullptr;
    const Json* slots = nullptr;
    if (!r_.Float(obj, "duration", duration, where) || !r_.Object(obj, "bones", bones, where) ||
        !r_.Object(obj, "slots", slots, where))
        return false;

    // Generic over the key type, so the translate, rotate, scale and color readers can share it;
    // it needs a `curve` member on the key.
    auto readCurve = [this](const Json& k, auto& key, const std::string& kw) {
        return ReadCurve(k, key.curve, kw);
    };
    if (bones) {
        for (auto it = bones->begin(); it != bones->end(); ++it) {
            BoneTimeline tl;
            tl.bone = d_.FindBoneIndex(it.key());
            if (tl.bone < 0) return r_.Fail(where, "timeline for unknown bone '" + it.key() + "'");
            std::string bw = where + ": bone '" + it.key() + "'";
            if (!it->is_object()) return r_.Fail(bw, "must be an object of timelines");
            r_.WarnUnknownKeys(*it, {"translate", "rotate", "scale"}, bw);
            const Json& b = *it;
            // A timeline that is absent leaves its key vector empty, which is not an error; the
            // same goes for the others below.
            if (auto t = b.find("translate"); t != b.end()) {
                auto read = [&](const Json& k, Vec2Key& key, const std::string& kw) {
                    return r_.Float(k, "x", key.value.x, kw) && r_.Float(k, "y", key.value.y, kw) &&
                           readCurve(k, key, kw);
                };
                if (!ReadKeys(*t, tl.translate, bw + ": translate", read, lastTime)) return false;
            }
            if (auto t = b.find("rotate"); t != b.end()) {
                auto read = [&](const Json& k, FloatKey& key, const std::string& kw) {
                    return r_.Float(k, "angle", key.value, kw) && readCurve(k, key, kw);
                };
                if (!ReadKeys(*t, tl.rotate, bw + ": rotate", read, lastTime)) return false;
            }
            if (auto t = b.find("scale"); t != b.end()) {
                auto read = [&](const Json& k, Vec2Key& key, const std::string& kw) {
                    // The neutral scale is 1, so a key that gives x = 2 and no y becomes (2, 1).
                    // It must be set before the fields are read.
                    key.value = {1, 1};
                    return r_.Float(k, "x", key.value.x, kw) && r_.Float(k, "y", key.value.y, kw) &&
                           readCurve(k, key, kw);
                };
                if (!ReadKeys(*t, tl.scale, bw + ": scale", read, lastTime)) return false;
            }
            anim.bones.push_back(std::move(tl));
        }
    }
    if (slots) {
        for (auto it = slots->begin(); it != slots->end(); ++it) {
            SlotTimeline tl;
            tl.slot = d_.FindSlotIndex(it.key());
            if (tl.slot < 0) return r_.Fail(where, "timeline for unknown slot '" + it.key() + "'");
            std::string sw = where + ": slot '" + it.key() + "'";
            if (!it->is_object()) return r_.Fail(sw, "must be an object of timelines");
            r_.WarnUnknownKeys(*it, {"attachment", "color"}, sw);
            const Json& s = *it;
            if (auto t = s.find("attachment"); t != s.end()) {
                // No curve is read for these keys, since names are switched and not blended. An
                // empty key.name passed to Skeleton::SetAttachment empties the slot.
                auto read = [&](const Json& k, AttachmentKey& key, const std::string& kw) {
                    auto n = k.find("name");
                    if (n == k.end() || n->is_null()) return true;  // clears the slot
                    return r_.String(k, "name", key.name, kw);
                };
                if (!ReadKeys(*t, tl.attachment, sw + ": attachment", read, lastTime)) return false;
            }
            if (auto t = s.find("color"); t != s.end()) {
                auto read = [&](const Json& k, ColorKey& key, const std::string& kw) {
                    return r_.ColorField(k, "color", key.color, kw) && readCurve(k, key, kw);
                };
                if (!ReadKeys(*t, tl.color, sw + ": color", read, lastTime)) return false;
            }
            anim.slots.push_back(std::move(tl));
        }
    }
    // Looks for the field itself, because an authored -1 could not be told from the initial value
    // of `duration`. An authored duration wins even when it is shorter than the keys: a last key
    // at 2 with a duration of 1.5 gives 1.5. With neither keys nor a duration the result is 0.
    if (obj.contains("duration")) {
        if (duration < 0) return r_.Fail(where, "duration must not be negative");
        anim.duration = duration;
    } else {
        anim.duration = lastTime;  // unset: the animation ends at its last key
    }
    d_.animations.push_back(std::move(anim));
    return true;
}

// JSON errors and reader errors both end up in `message`, and an empty message is what counts as
// success, so a failing reader step has to leave a text behind. `error` may be null and is not
// touched on success.
std::shared_ptr<SkeletonData> SkeletonData::Parse(std::string_view text, std::string_view fileName,
                                                  std::string* error) {
    auto data = std::make_shared<SkeletonData>();
    data->fileName = std::string(fileName);
    std::string message;
    Json root;
    std::string why;
    if (!animjson::Parse(text, root, why)) {
        message = std::string(fileName) + ": not valid JSON: " + why;
    } else {
        SkeletonJsonReader reader(*data, fileName);
        if (!reader.Read(root)) message = reader.Error();
    }
    if (!message.empty()) {
        spdlog::error("{}", message);
        if (error) *error = message;
        return nullptr;
    }
    return data;
}

// Reports just the failure to read the file; Parse logs and returns its own errors, so neither
// kind is logged twice. The path doubles as the file name used in those messages.
std::shared_ptr<SkeletonData> SkeletonData::Load(const std::string& path, std::string* error) {
    std::string text, why;
    if (!animjson::ReadFile(path, text, why)) {
        std::string message = path + ": cannot read the file: " + why;
        spdlog::error("{}", message);
        if (error) *error = message;
        return nullptr;
    }
    return Parse(text, path, error);
}

}  // namespace hw
