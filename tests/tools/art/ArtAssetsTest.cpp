// The shipped art as the game will use it: generated atlases, skeletons, skins and
// particle effects, cross-checked by name.

#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>

#include "engine/anim/ParticleEffectData.h"
#include "engine/anim/Skeleton.h"
#include "engine/anim/SkeletonData.h"
#include "engine/render/TextureAtlas.h"

namespace {

namespace fs = std::filesystem;
using namespace hw;

// Parts of names, not only labels: they are joined with prefixes and suffixes to make skin and
// region names, such as "cap_" + "blue" for a walker or "house/" + "blue" in the world atlas.
const char* const kColors[] = {"blue", "green", "pink", "yellow"};
// Walker skin sets: skin name = prefix + colour.
const char* const kWalkerSets[] = {"", "cap_", "party_", "gent_"};
// Slots every walker skin must fill; hair, hats and neckwear are optional.
const char* const kWalkerCoreSlots[] = {"body", "head", "arm_l", "arm_r", "leg_l", "leg_r"};

// A file that cannot be opened gives an empty string, which the JSON check in the caller then
// reports.
std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// One software renderer for the whole suite: atlases need one to make textures, and a
// software renderer on a memory surface needs no display.
class ArtAssets : public testing::Test {
  protected:
    // Runs once before the first test. Nothing is asserted here: a failed load is kept in loaded_
    // and reported by EveryGeneratedRegionIsUsable, and the atlas is stored either way so that
    // Atlas() can find it.
    static void SetUpTestSuite() {
        surface_ = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_RGBA32);
        renderer_ = SDL_CreateSoftwareRenderer(surface_);
        for (const char* name : {"characters", "world", "ui"}) {
            auto atlas = std::make_unique<TextureAtlas>();
            std::string path = std::string(HW_ATLAS_DIR) + "/" + name + ".json";
            loaded_[name] = atlas->Load(renderer_, path);
            atlases_[name] = std::move(atlas);
        }
    }
    static void TearDownTestSuite() {
        // The order matters: textures go before the renderer that made them, and the renderer
        // before the surface it draws on.
        atlases_.clear();
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (surface_) SDL_FreeSurface(surface_);
    }
    // Throws for a name other than the three loaded in SetUpTestSuite.
    static const TextureAtlas& Atlas(const std::string& name) { return *atlases_.at(name); }
    static std::shared_ptr<SkeletonData> Skeleton(const std::string& file) {
        std::string error;
        auto data = SkeletonData::Load(std::string(HW_ASSETS_DIR) + "/skeletons/" + file, &error);
        // Records the failure but still returns the null pointer, so callers must check it before
        // use.
        EXPECT_TRUE(data) << error;
        return data;
    }

    // Static because googletest makes a new fixture object for each test, while these are shared
    // by the whole suite.
    static inline SDL_Surface* surface_ = nullptr;
    static inline SDL_Renderer* renderer_ = nullptr;
    static inline std::map<std::string, std::unique_ptr<TextureAtlas>> atlases_;
    static inline std::map<std::string, bool> loaded_;
};

TEST_F(ArtAssets, EveryGeneratedRegionIsUsable) {
    ASSERT_NE(renderer_, nullptr) << SDL_GetError();
    for (const auto& [name, atlas] : atlases_) {
        ASSERT_TRUE(loaded_[name]) << name;
        // With exceptions off, bad JSON gives a discarded value that the next line can report with
        // the atlas's name.
        auto doc = nlohmann::json::parse(ReadFile(std::string(HW_ATLAS_DIR) + "/" + name + ".json"),
                                         nullptr, false);
        ASSERT_FALSE(doc.is_discarded()) << name;
        // A region outside the image (or a placeholder image) would have been skipped.
        EXPECT_EQ(atlas->RegionCount(), doc["regions"].size()) << name;
        // Without this, an empty atlas and an empty document would agree at zero and pass.
        EXPECT_GT(atlas->RegionCount(), 0u) << name;
    }
}

TEST_F(ArtAssets, SkeletonsReferenceOnlyExistingRegions) {
    int files = 0;
    // Walks the folder, so a newly added skeleton is checked without a change here. Skins list
    // their attachments by slot index, which is also the index into the skeleton's slots.
    for (const auto& entry : fs::directory_iterator(std::string(HW_ASSETS_DIR) + "/skeletons")) {
        if (entry.path().extension() != ".json") continue;
        ++files;
        auto data = Skeleton(entry.path().filename().string());
        // The load failure is already recorded; the other files are still checked.
        if (!data) continue;
        for (const Skin& skin : data->skins)
            for (size_t slot = 0; slot < skin.slotAttachments.size(); ++slot)
                for (const RegionAttachment& a : skin.slotAttachments[slot])
                    EXPECT_NE(Atlas("characters").Find(a.region), nullptr)
                        << entry.path().filename().string() << ": skin '" << skin.name
                        << "': slot '" << data->slots[slot].name << "': region '" << a.region
                        << "' is not in the atlas";
    }
    // Keeps an empty or half-filled folder from passing. The tests below open four files by name:
    // walker, monster, bridge and hit.
    EXPECT_GE(files, 4);
}

TEST_F(ArtAssets, EveryWalkerSkinDressesEveryPartInItsColour) {
    auto data = Skeleton("walker.json");
    ASSERT_TRUE(data);
    // Holds the distinct looks of each colour. Equal looks collapse in the set, so if "cap_blue"
    // used the same regions as "blue", blue would have three looks instead of four and the last
    // check would fail.
    std::map<std::string, std::set<std::string>> looksPerColour;
    for (const char* set : kWalkerSets) {
        for (const char* color : kColors) {
            std::string name = std::string(set) + color;
            // A new skeleton for each of the 16 skins, so no attachment is left over from the one
            // before.
            hw::Skeleton sk(data);
            ASSERT_TRUE(sk.SetSkin(name)) << name;
            std::string look;
            for (const hw::Slot& slot : sk.Slots()) {
                // A look is the region names joined in slot order. Empty slots add nothing, since
                // some are optional.
                if (slot.attachment) look += slot.attachment->region + ";";
            }
            for (const char* slotName : kWalkerCoreSlots) {
                const hw::Slot* slot = sk.FindSlot(slotName);
                ASSERT_NE(slot, nullptr) << slotName;
                EXPECT_NE(slot->attachment, nullptr)
                    << name << ": slot '" << slotName << "' is empty";
            }
            // The shirt carries the crowd's colour, so a skin never mixes up colours.
            const hw::Slot* body = sk.FindSlot("body");
            ASSERT_TRUE(body && body->attachment);
            EXPECT_NE(body->attachment->region.find(color), std::string::npos) << name;
            looksPerColour[color].insert(look);
        }
    }
    // Each set must look different from the others, not only by name.
    for (const auto& [color, looks] : looksPerColour)
        EXPECT_EQ(looks.size(), std::size(kWalkerSets)) << color;
}

// Poses a skeleton at `time` and returns every bone's local transform in a row.
std::vector<float> Pose(const std::shared_ptr<SkeletonData>& data, const Animation& anim,
                        float time) {
    // Starting from the setup pose gives bones the animation does not move the same values at both
    // times compared.
    hw::Skeleton sk(data);
    sk.SetToSetupPose();
    anim.Apply(sk, time);
    std::vector<float> out;
    // Five values for each bone, so a failing index can be traced back: value 12 is 2 * 5 + 2, the
    // rotation of the bone at index 2.
    for (const Bone& b : sk.Bones())
        out.insert(out.end(), {b.x, b.y, b.rotation, b.scaleX, b.scaleY});
    return out;
}

TEST_F(ArtAssets, AnimationsExistAndLoopSeamlessly) {
    // The hit animation is not meant to loop, so only its existence and length are checked.
    struct Case {
        const char* file;
        const char* animation;
        bool loops;
    } cases[] = {{"walker.json", "idle", true},  {"walker.json", "run", true},
                 {"monster.json", "idle", true}, {"monster.json", "walk", true},
                 {"bridge.json", "idle", true},  {"hit.json", "hit", false}};
    for (const Case& c : cases) {
        auto data = Skeleton(c.file);
        ASSERT_TRUE(data) << c.file;
        const Animation* anim = data->FindAnimation(c.animation);
        ASSERT_NE(anim, nullptr) << c.file << ": " << c.animation;
        EXPECT_GT(anim->duration, 0) << c.file << ": " << c.animation;
        if (!c.loops) continue;
        // The pose at the full duration must equal the one at 0, or the loop would jump when it
        // wraps. Values are compared as plain numbers, so a rotation of 360 against 0 counts as a
        // difference.
        auto start = Pose(data, *anim, 0), end = Pose(data, *anim, anim->duration);
        for (size_t i = 0; i < start.size(); ++i)
            EXPECT_NEAR(start[i], end[i], 1e-4f)
                << c.file << ": " << c.animation << ": value " << i;
    }
}

TEST_F(ArtAssets, RunSwingsLegsAndArmsInOpposition) {
    auto data = Skeleton("walker.json");
    ASSERT_TRUE(data);
    const Animation* run = data->FindAnimation("run");
    ASSERT_TRUE(run);
    hw::Skeleton sk(data);
    // One skeleton is reused, so it is reset on each call; otherwise the pose of an earlier time
    // could carry over. The bone must exist, as the result of FindBone is used unchecked.
    auto rot = [&](float t, const char* bone) {
        sk.SetToSetupPose();
        run->Apply(sk, t);
        return sk.FindBone(bone)->rotation;
    };
    // Two moments half a cycle apart, so a stride that is right on one side only does not pass.
    for (float t : {0.0f, run->duration / 2}) {
        // A readable stride: each leg swings well away from straight, the legs apart,
        // and each arm opposite to its own side's leg.
        EXPECT_GT(std::abs(rot(t, "leg_l") - rot(t, "leg_r")), 40) << t;
        // The product is below zero only when the two angles have opposite signs: 30 and -25 give
        // -750, while 30 and 25 give 750. A limb at exactly 0 fails too.
        EXPECT_LT(rot(t, "leg_l") * rot(t, "arm_l"), 0) << t;
        EXPECT_LT(rot(t, "leg_r") * rot(t, "arm_r"), 0) << t;
    }
}

TEST_F(ArtAssets, BridgeSkinsFollowTheColourAndNumberNaming) {
    auto data = Skeleton("bridge.json");
    ASSERT_TRUE(data);
    for (const char* color : kColors)
        for (const char* n : {"_01", "_02"}) {
            // Gives names such as "blue_01" and "blue_02", eight skins in all. Unlike the
            // walker's, the colour comes first here.
            std::string name = std::string(color) + n;
            hw::Skeleton sk(data);
            EXPECT_TRUE(sk.SetSkin(name)) << name;
            const hw::Slot* body = sk.FindSlot("body");
            ASSERT_TRUE(body && body->attachment) << name;
            EXPECT_NE(body->attachment->region.find(color), std::string::npos) << name;
        }
}

TEST_F(ArtAssets, PiecesTheGameAsksForByNameExist) {
    // Pairs of atlas and region. They are gathered first and looked up in one loop at the end,
    // where a missing piece does not stop the search, so one run names all that are missing.
    std::vector<std::pair<std::string, std::string>> wanted;
    for (const char* c : kColors)
        for (const char* prefix : {"house/", "label/", "key/", "mark/"})
            wanted.push_back({"world", std::string(prefix) + c});
    // Each house also needs a second picture under the same name with "_full" added.
    for (const char* c : kColors) wanted.push_back({"world", std::string("house/") + c + "_full"});
    for (const char* n :
         {"lock", "wall", "trap/spikes", "trap/saw", "coin", "door", "switch", "switch_on",
          "background/sky", "background/tile", "hand", "fx/star", "fx/dot"})
        wanted.push_back({"world", n});
    for (const char* b : {"green", "blue", "orange"}) {
        wanted.push_back({"ui", std::string("button/") + b});
        // A button without its pressed picture fails here, even if the normal one exists.
        wanted.push_back({"ui", std::string("button/") + b + "_pressed"});
    }
    for (const char* n :
         {"play", "replay", "home", "hint", "skip", "settings", "sound_on", "sound_off", "music_on",
          "music_off", "vibration_on", "vibration_off", "coin", "close", "shop", "lock", "video"})
        wanted.push_back({"ui", std::string("icon/") + n});
    for (const char* n : {"panel", "toggle/track_on", "toggle/track_off", "toggle/knob",
                          "progress/track", "progress/fill"})
        wanted.push_back({"ui", n});
    for (const auto& [atlas, region] : wanted)
        EXPECT_NE(Atlas(atlas).Find(region), nullptr) << atlas << ": " << region;
}

// Effects take their region from the world atlas, while skeletons use the characters atlas.
TEST_F(ArtAssets, ParticleEffectsLoadAndDrawExistingRegions) {
    for (const char* name : {"arrival", "full_house", "item_taken"}) {
        std::string error;
        auto fx = ParticleEffectData::Load(
            std::string(HW_ASSETS_DIR) + "/effects/" + name + ".json", &error);
        ASSERT_TRUE(fx) << error;
        EXPECT_FALSE(fx->looping) << name << ": pooled effects must finish on their own";
        EXPECT_NE(Atlas("world").Find(fx->region), nullptr) << name << ": " << fx->region;
    }
}

}  // namespace
