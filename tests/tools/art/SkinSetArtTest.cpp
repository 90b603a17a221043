// The skin sets and pet skins as the catalogue will use them: the looks index
// (skeletons/walkers/looks.json) cross-checked against the skeleton files and the atlases.

#include <SDL.h>
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/anim/Skeleton.h"
#include "engine/anim/SkeletonData.h"
#include "engine/render/TextureAtlas.h"

namespace {

using namespace hw;
using nlohmann::json;

// The position is the link to looks.json: entry c of each four-element list there belongs to
// kColors[c]. Reordering this array breaks the colour checks.
const char* const kColors[] = {"blue", "green", "pink", "yellow"};
// Parts a walker must always show; hats, hair and the like are optional.
const char* const kSideSlots[] = {"body", "head", "arm_l", "arm_r", "leg_l", "leg_r"};
const char* const kTopSlots[] = {"body", "head", "arm_l", "arm_r", "foot_l", "foot_r"};
const char* const kPetSlots[] = {"body", "head",  "ears",  "eyes",
                                 "tail", "leg_f", "leg_b", "collar"};
// Sets are numbered from 0, so the bonus set, 15, is the last of the 16.
constexpr int kSkinSetCount = 16;
constexpr int kBonusSet = 15;
constexpr int kFreshUnlocked = 6;  // sets 0..5 are open on a fresh record

// A file that cannot be opened gives an empty text and no error. For the looks index, the parse
// then yields a discarded value, which SetUp reports.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The renderer, atlases and looks index are loaded once and shared by the whole suite through
// static members, so a test must leave them unchanged. Skeletons are loaded by each test as it
// needs them.
class SkinSetArt : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        // A software renderer drawing to a small surface in memory lets the atlases load without a
        // window.
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_RGBA32);
        renderer_ = SDL_CreateSoftwareRenderer(surface_);
        for (const char* name : {"characters", "world"}) {
            auto atlas = std::make_unique<TextureAtlas>();
            // The outcome is only stored here; SetUp asserts it, so each test fails with a clear
            // reason instead of running on a missing atlas.
            loaded_[name] =
                atlas->Load(renderer_, std::string(HW_ATLAS_DIR) + "/" + name + ".json");
            atlases_[name] = std::move(atlas);
        }
        looks_ = json::parse(ReadFile(std::string(HW_ASSETS_DIR) + "/skeletons/walkers/looks.json"),
                             nullptr, false);
    }
    static void TearDownTestSuite() {
        // The order is the reverse of creation: the atlases were loaded through the renderer, and
        // the renderer draws to the surface, so each goes before what it depends on.
        atlases_.clear();
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (surface_) SDL_FreeSurface(surface_);
    }
    void SetUp() override {
        ASSERT_NE(renderer_, nullptr) << SDL_GetError();
        ASSERT_TRUE(loaded_["characters"] && loaded_["world"]);
        // This comes before the lookups below, because indexing a discarded value throws.
        ASSERT_FALSE(looks_.is_discarded()) << "looks.json does not parse";
        ASSERT_TRUE(looks_["skinSets"].is_array() && looks_["petSkins"].is_array());
    }
    static const TextureAtlas& Atlas(const std::string& name) { return *atlases_.at(name); }
    // A failed load is recorded as a test failure but does not stop the caller, who gets a null
    // pointer and has to check it before use.
    static std::shared_ptr<SkeletonData> Load(const std::string& file) {
        std::string error;
        auto data = SkeletonData::Load(std::string(HW_ASSETS_DIR) + "/skeletons/" + file, &error);
        EXPECT_TRUE(data) << file << ": " << error;
        return data;
    }
    // Every region the skeleton shows after setup, in draw order: what a player sees.
    static std::string Look(const Skeleton& sk) {
        // The semicolon keeps neighbouring names apart, so "a" then "bc" differs from "ab" then
        // "c". Empty slots add nothing, and bone positions play no part: two looks are equal when
        // they show the same regions in the same order.
        std::string look;
        for (const Slot& slot : sk.Slots())
            if (slot.attachment) look += slot.attachment->region + ";";
        return look;
    }
    // Applies the slot and attachment pairs in list order, so a later pair wins for the same slot.
    // The ASSERT leaves only this function, and the calling test continues after a malformed pair.
    static void ApplyPairs(Skeleton& sk, const json& pairs, const std::string& what) {
        for (const json& pair : pairs) {
            ASSERT_TRUE(pair.is_array() && pair.size() == 2) << what;
            std::string slot = pair[0], attachment = pair[1];
            EXPECT_TRUE(sk.SetAttachment(slot, attachment))
                << what << ": (" << slot << ", " << attachment << ") does not resolve";
        }
    }

    static inline SDL_Surface* surface_ = nullptr;
    static inline SDL_Renderer* renderer_ = nullptr;
    static inline std::map<std::string, std::unique_ptr<TextureAtlas>> atlases_;
    static inline std::map<std::string, bool> loaded_;
    static inline json looks_;
};

TEST_F(SkinSetArt, IndexHoldsEverySetWithAnEntryPerColour) {
    const json& sets = looks_["skinSets"];
    // The count is asserted first because the loops below index up to it, and reading past the end
    // of a const json array is undefined.
    ASSERT_EQ(sets.size(), static_cast<size_t>(kSkinSetCount));
    int topDown = 0;
    for (int id = 0; id < kSkinSetCount; ++id) {
        const json& set = sets[id];
        // The catalogue finds sets by position; an index out of order would shift every id.
        EXPECT_EQ(set.value("id", -1), id);
        for (const char* field : {"walkerSkeletons", "home1Sprites", "homeSuccessSprites"})
            EXPECT_EQ(set[field].size(), 4u) << "set " << id << ": " << field;
        topDown += set.value("lookDirection", false) ? 1 : 0;
    }
    EXPECT_GE(topDown, 3);
    for (int i = 0; i < kFreshUnlocked; ++i)
        EXPECT_FALSE(sets[i].value("lookDirection", false))
            << "set " << i << ": the first sets a player owns keep the side view";
    for (const json& pet : looks_["petSkins"])
        for (const char* field : {"skinNames", "attachments", "homeAttachments", "houses"})
            EXPECT_EQ(pet[field].size(), 4u) << pet.value("name", "?") << ": " << field;
    EXPECT_GE(looks_["petSkins"].size(), 4u);
}

// Normal mode swaps the skeleton per colour and selects no skin, so each file's default skin
// must be the complete look, in its own colour, matching the set's view.
TEST_F(SkinSetArt, EverySetSkeletonIsACompleteLookInItsColour) {
    for (const json& set : looks_["skinSets"]) {
        int id = set.value("id", -1);
        bool top = set.value("lookDirection", false);
        // Four colours must give four different strings. Two equal looks leave fewer entries, and
        // so does a skeleton that fails to load and is skipped.
        std::set<std::string> colourLooks;
        for (int c = 0; c < 4; ++c) {
            std::string file = set["walkerSkeletons"][c];
            SCOPED_TRACE(file);
            auto data = Load(file);
            if (!data) continue;
            for (const char* anim : {"idle", "run"})
                EXPECT_NE(data->FindAnimation(anim), nullptr) << anim;
            // A top-down skeleton has feet and no legs; a side one the other way round. A
            // flag that does not match its skeleton would turn side-view people on their back.
            EXPECT_EQ(data->FindBoneIndex("foot_l") >= 0, top);
            EXPECT_EQ(data->FindBoneIndex("leg_l") >= 0, !top);
            // Goes through all skins of the file, not just the default one, so a region missing
            // from the atlas is found even in a skin this test never selects.
            for (const Skin& skin : data->skins)
                for (const auto& slotAttachments : skin.slotAttachments)
                    for (const RegionAttachment& a : slotAttachments)
                        EXPECT_NE(Atlas("characters").Find(a.region), nullptr) << a.region;
            // No skin is set on this skeleton, so the slots checked below show what the default
            // skin alone provides.
            Skeleton sk(data);
            for (const char* slotName : top ? kTopSlots : kSideSlots) {
                const Slot* slot = sk.FindSlot(slotName);
                ASSERT_NE(slot, nullptr) << slotName;
                EXPECT_NE(slot->attachment, nullptr) << "slot '" << slotName << "' is empty";
            }
            const Slot* body = sk.FindSlot("body");
            ASSERT_TRUE(body && body->attachment);
            // The colour is recognised by its word in the region name: for c = 2 the body's region
            // must contain "pink".
            EXPECT_NE(body->attachment->region.find(kColors[c]), std::string::npos)
                << "the shirt carries the colour and its mark";
            colourLooks.insert(Look(sk));
        }
        EXPECT_EQ(colourLooks.size(), 4u) << "set " << id << ": colours must look different";
    }
}

TEST_F(SkinSetArt, LoopingAnimationsOfEveryLookEndWhereTheyStart) {
    // A set, so that a skeleton file used by several entries is loaded and checked once.
    std::set<std::string> files;
    for (const json& set : looks_["skinSets"])
        for (const json& f : set["walkerSkeletons"]) files.insert(f);
    files.insert(looks_.value("skeleton", "pet.json"));
    for (const std::string& file : files) {
        auto data = Load(file);
        if (!data) continue;
        for (const Animation& anim : data->animations) {
            // Two skeletons from the same data, one posed at time 0 and one at the full duration,
            // so bone i is the same bone in both. The comparison covers each animation in the
            // file, whatever its name.
            Skeleton a(data), b(data);
            anim.Apply(a, 0);
            anim.Apply(b, anim.duration);
            for (size_t i = 0; i < a.Bones().size(); ++i) {
                const Bone &p = a.Bones()[i], &q = b.Bones()[i];
                EXPECT_NEAR(p.x, q.x, 1e-4f) << file << ": " << anim.name << ": " << i;
                EXPECT_NEAR(p.y, q.y, 1e-4f) << file << ": " << anim.name << ": " << i;
                // Rotations are compared as plain numbers, so 0 and 360 count as different even
                // though they look alike.
                EXPECT_NEAR(p.rotation, q.rotation, 1e-3f) << file << ": " << anim.name;
                EXPECT_NEAR(p.scaleX, q.scaleX, 1e-4f) << file << ": " << anim.name;
                EXPECT_NEAR(p.scaleY, q.scaleY, 1e-4f) << file << ": " << anim.name;
            }
        }
    }
}

TEST_F(SkinSetArt, SetsLookDistinctAndTheBonusSetStandsOut) {
    // Colour 0 stands for the set: the shop and the progress screens show that one.
    std::map<std::string, int> seen;
    std::vector<std::set<std::string>> regions(kSkinSetCount);
    for (int id = 0; id < kSkinSetCount; ++id) {
        const json& set = looks_["skinSets"][id];
        auto data = Load(set["walkerSkeletons"][0]);
        if (!data) continue;
        Skeleton sk(data);
        std::string look = Look(sk);
        // A look already in the map is not replaced, so the iterator points to the earlier set and
        // the message can name it.
        auto [it, fresh] = seen.emplace(look, id);
        EXPECT_TRUE(fresh) << "set " << id << " looks like set " << it->second;
        for (const Slot& slot : sk.Slots())
            if (slot.attachment) regions[id].insert(slot.attachment->region);
    }
    // The bonus look wears something no other set has, and lives in its own houses.
    std::set<std::string> own = regions[kBonusSet];
    for (int id = 0; id < kSkinSetCount; ++id) {
        if (id == kBonusSet) continue;
        for (const std::string& r : regions[id]) own.erase(r);
    }
    EXPECT_FALSE(own.empty()) << "the bonus set shares every part with other sets";
    for (int id = 0; id < kSkinSetCount; ++id) {
        if (id == kBonusSet) continue;
        EXPECT_NE(looks_["skinSets"][id]["home1Sprites"][0],
                  looks_["skinSets"][kBonusSet]["home1Sprites"][0])
            << "set " << id;
    }
}

TEST_F(SkinSetArt, HousePicturesExistAndCarryTheirColour) {
    // Takes a list with one region name per colour. Each name must exist in the world atlas and
    // contain the colour word of its position, which catches lists written in the wrong order.
    auto check = [&](const json& names, const std::string& what) {
        for (int c = 0; c < 4; ++c) {
            std::string region = names[c];
            EXPECT_NE(Atlas("world").Find(region), nullptr) << what << ": " << region;
            EXPECT_NE(region.find(kColors[c]), std::string::npos) << what << ": " << region;
        }
    };
    for (const json& set : looks_["skinSets"]) {
        std::string what = "set " + std::to_string(set.value("id", -1));
        check(set["home1Sprites"], what);
        check(set["homeSuccessSprites"], what);
        // The house must change its picture when the level is won, so the two names for one colour
        // may not be equal.
        for (int c = 0; c < 4; ++c)
            EXPECT_NE(set["home1Sprites"][c], set["homeSuccessSprites"][c]) << what;
    }
    for (const json& pet : looks_["petSkins"]) {
        check(pet["houses"], pet.value("name", "?"));
        check(pet["fullHouses"], pet.value("name", "?"));
    }
}

// Pets are dressed the way the game dresses them: skin, setup slots, walker overrides; at
// home the home overrides, then the mouth slot "m" cleared, then "win".
TEST_F(SkinSetArt, PetSkinsDressAndTakeTheirHomePose) {
    auto data = Load(looks_.value("skeleton", "pet.json"));
    ASSERT_TRUE(data);
    // Required once here, so that the loop below can use this slot directly.
    ASSERT_GE(data->FindSlotIndex("m"), 0);
    const Animation* idle = data->FindAnimation("idle");
    const Animation* win = data->FindAnimation("win");
    ASSERT_TRUE(idle && win);
    // The home pose is set by hand; an animation keying attachments would undo it.
    for (const Animation* anim : {idle, win})
        for (const SlotTimeline& t : anim->slots)
            EXPECT_TRUE(t.attachment.empty()) << anim->name << ": keys an attachment";
    for (const Skin& skin : data->skins)
        for (const auto& slotAttachments : skin.slotAttachments)
            for (const RegionAttachment& a : slotAttachments)
                EXPECT_NE(Atlas("characters").Find(a.region), nullptr) << a.region;

    // Collects the body region of each pet in its first colour. The final comparison with the
    // number of pets fails when two kinds use the same body.
    std::set<std::string> kinds;
    for (const json& pet : looks_["petSkins"]) {
        std::string name = pet.value("name", "?");
        std::set<std::string> colourLooks;
        for (int c = 0; c < 4; ++c) {
            std::string what = name + " " + kColors[c];
            // A new skeleton for each colour keeps the home overrides of the previous one from
            // carrying over.
            Skeleton sk(data);
            ASSERT_TRUE(sk.SetSkin(pet["skinNames"][c].get<std::string>())) << what;
            // The walker overrides go on top of the setup pose, so they are applied after it.
            sk.SetSlotsToSetupPose();
            ApplyPairs(sk, pet["attachments"][c], what);
            for (const char* slotName : kPetSlots) {
                const Slot* slot = sk.FindSlot(slotName);
                ASSERT_NE(slot, nullptr) << slotName;
                EXPECT_NE(slot->attachment, nullptr) << what << ": slot '" << slotName << "'";
            }
            const Slot* collar = sk.FindSlot("collar");
            ASSERT_TRUE(collar && collar->attachment);
            EXPECT_NE(collar->attachment->region.find(kColors[c]), std::string::npos) << what;
            EXPECT_NE(sk.FindSlot("m")->attachment, nullptr) << what << ": walks with nothing";
            // Recorded before the home overrides, as the reference for the comparison at the end
            // of the loop.
            std::string walking = Look(sk);
            colourLooks.insert(walking);
            if (c == 0) kinds.insert(sk.FindSlot("body")->attachment->region);

            ApplyPairs(sk, pet["homeAttachments"][c], what + " home");
            ASSERT_TRUE(sk.SetAttachment("m", ""));
            EXPECT_EQ(sk.FindSlot("m")->attachment, nullptr);
            // Samples the animation at its midpoint. Look reads only the regions shown, so bones
            // moved by it do not count as a visible change in the check below.
            win->Apply(sk, win->duration * 0.5f);
            EXPECT_NE(Look(sk), walking) << what << ": the home pose changes nothing visible";
        }
        EXPECT_EQ(colourLooks.size(), 4u) << name;
    }
    EXPECT_EQ(kinds.size(), looks_["petSkins"].size()) << "pet kinds share a body";
}

}  // namespace
