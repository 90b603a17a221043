// gallery: contact sheets of the game's art, drawn with the engine's headless
// renderer exactly as the game draws it (atlas regions, skeleton poses).
//
//   gallery OUTDIR
//
// walkers.png   every walker skin: idle and four run phases, at a large size, then a
//               row at phone size (about 60 px tall) with a mirrored walker
// creatures.png the monster (idle, walk), bridge figures and the hit effect over time
// set_NN.png    one per skin set: every colour idle and running, its houses, a phone-size row
// topdown.png   the seen-from-above looks turned along eight directions of travel
// pets.png      every pet skin in every colour: idle, the win hop, walking (rolled) and the
//               home pose
// world.png / ui.png / characters.png  every region of each atlas

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/anim/Skeleton.h"
#include "engine/anim/SkeletonData.h"
#include "engine/anim/SkeletonDrawItems.h"
#include "engine/io/TextFile.h"
#include "engine/render/DrawList.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureAtlas.h"

namespace {

using namespace hw;

const Color kBackground{0.92f, 0.96f, 0.91f, 1};

struct Sheet {
    RenderDevice device;
    std::unique_ptr<Renderer> renderer;
    DrawList list{true};
    int width, height;

    bool Open(int w, int h) {
        width = w;
        height = h;
        RenderSettings s;
        s.headless = true;
        s.screenWidth = w;
        s.screenHeight = h;
        if (!device.Init(s)) return false;
        renderer = std::make_unique<Renderer>(device.Native(), nullptr);
        return true;
    }
    // World units are pixels here, y up from the bottom-left of the sheet.
    bool Save(const std::string& path) {
        device.BeginFrame(kBackground);
        renderer->Draw(list, Mat2D{1, 0, 0, -1, 0, static_cast<float>(height)});
        device.EndFrame();
        bool ok = device.SaveScreenshot(path);
        std::printf("gallery: %s %s\n", path.c_str(), ok ? "written" : "FAILED");
        return ok;
    }
};

void DrawSkeleton(DrawList& list, const TextureAtlas& atlas, Skeleton& sk, const Animation* anim,
                  float time, Vec2 at, float pixelsPerUnit, float mirror = 1, float turnDeg = 0,
                  bool keepSlots = false) {
    // keepSlots: attachments set by hand (pet looks) survive, as they do in the game.
    if (keepSlots)
        sk.SetBonesToSetupPose();
    else
        sk.SetToSetupPose();
    if (anim) anim->Apply(sk, time);
    sk.scaleX = mirror;
    sk.UpdateWorldTransform(Mat2D::TRS(at, turnDeg, {pixelsPerUnit, pixelsPerUnit}));
    std::vector<SkeletonDrawItem> items;
    CollectDrawItems(sk, items);
    for (const SkeletonDrawItem& it : items)
        list.AddRegion(atlas, it.region, it.world, it.width, it.height, it.pivot, it.color, {});
}

std::shared_ptr<SkeletonData> LoadSkeleton(const std::string& name) {
    std::string error;
    auto data = SkeletonData::Load(std::string(HW_ASSETS_DIR) + "/skeletons/" + name, &error);
    if (!data) std::fprintf(stderr, "gallery: %s\n", error.c_str());
    return data;
}

bool WalkerSheet(const std::string& atlasPath, const std::string& out) {
    auto data = LoadSkeleton("walker.json");
    if (!data) return false;
    const char* colors[] = {"blue", "green", "pink", "yellow"};
    const char* sets[] = {"", "cap_", "party_", "gent_"};
    const Animation* idle = data->FindAnimation("idle");
    const Animation* run = data->FindAnimation("run");
    const float ppu = 100, cellW = 90, cellH = 150;
    const int phases = 5;  // idle, then run at quarter steps
    Sheet sheet;
    int w = static_cast<int>(cellW * phases * 4 + 40), h = static_cast<int>(cellH * 4 + 160);
    TextureAtlas atlas;
    if (!sheet.Open(w, h) || !atlas.Load(sheet.device.Native(), atlasPath)) return false;
    for (int s = 0; s < 4; ++s) {
        for (int c = 0; c < 4; ++c) {
            std::string skin = std::string(sets[s]) + colors[c];
            for (int p = 0; p < phases; ++p) {
                Skeleton sk(data);
                sk.SetSkin(skin);
                float x = 20 + cellW * (c * phases + p) + cellW / 2;
                float y = h - cellH * (s + 1) + 10;
                if (p == 0)
                    DrawSkeleton(sheet.list, atlas, sk, idle, 0.8f, {x, y}, ppu);
                else
                    DrawSkeleton(sheet.list, atlas, sk, run, run->duration * (p - 1) / 4, {x, y},
                                 ppu);
            }
        }
    }
    // Phone size: the game's walker is about 0.6 world units on a 1920 px tall screen
    // showing 19.2 units, i.e. 100 px per unit times a level scale near 0.5.
    for (int i = 0; i < 16; ++i) {
        Skeleton sk(data);
        sk.SetSkin(std::string(sets[i / 4]) + colors[i % 4]);
        DrawSkeleton(sheet.list, atlas, sk, i % 2 ? run : idle, 0.1f * i, {40.0f + 45 * i, 40}, 50,
                     i % 3 == 2 ? -1 : 1);
    }
    return sheet.Save(out);
}

bool CreatureSheet(const std::string& atlasPath, const std::string& out) {
    auto monster = LoadSkeleton("monster.json");
    auto hit = LoadSkeleton("hit.json");
    auto bridge = LoadSkeleton("bridge.json");
    if (!monster || !hit || !bridge) return false;
    Sheet sheet;
    TextureAtlas atlas;
    if (!sheet.Open(900, 560) || !atlas.Load(sheet.device.Native(), atlasPath)) return false;
    for (int i = 0; i < 6; ++i) {
        Skeleton sk(monster);
        const Animation* a = monster->FindAnimation(i < 2 ? "idle" : "walk");
        float t = i < 2 ? (i == 0 ? 0.5f : 1.95f) : 0.15f * (i - 2);
        DrawSkeleton(sheet.list, atlas, sk, a, t, {80.0f + 145 * i, 380}, 110);
    }
    const char* colors[] = {"blue", "green", "pink", "yellow"};
    for (int i = 0; i < 8; ++i) {
        Skeleton sk(bridge);
        sk.SetSkin(std::string(colors[i % 4]) + (i < 4 ? "_01" : "_02"));
        DrawSkeleton(sheet.list, atlas, sk, bridge->FindAnimation("idle"), 0,
                     {70.0f + 108 * i, 200}, 80);
    }
    for (int i = 0; i < 6; ++i) {
        Skeleton sk(hit);
        DrawSkeleton(sheet.list, atlas, sk, hit->FindAnimation("hit"), 0.08f * i,
                     {80.0f + 145 * i, 90}, 110);
    }
    return sheet.Save(out);
}

nlohmann::json LoadLooks() {
    // An unreadable file leaves the text empty, which is reported as malformed.
    std::string text;
    hw::ReadTextFile(std::string(HW_ASSETS_DIR) + "/skeletons/walkers/looks.json", text);
    auto doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.contains("skinSets") || !doc.contains("petSkins")) {
        std::fprintf(stderr, "gallery: skeletons/walkers/looks.json is missing or malformed\n");
        return nlohmann::json();
    }
    return doc;
}

void DrawRegion(DrawList& list, const TextureAtlas& atlas, const std::string& name, Vec2 at,
                float height) {
    const AtlasRegion* r = atlas.Find(name);
    if (!r) {
        std::fprintf(stderr, "gallery: no region %s\n", name.c_str());
        return;
    }
    float k = height / r->rect.h;
    list.AddRegion(atlas, name, Mat2D::TRS(at, 0, {1, 1}), r->rect.w * k, height, {0.5f, 0},
                   Color::White(), {});
}

// One skin set: per colour idle + four run phases (large), then its houses, then the crowd at
// phone size. Top-down looks are turned to face right while running, as the game turns them.
bool SkinSetSheet(const nlohmann::json& set, const std::string& charPath,
                  const std::string& worldPath, const std::string& out) {
    const float ppu = 100, cellW = 96, cellH = 160;
    const int phases = 5;
    const int w = static_cast<int>(cellW * phases * 2 + 40), h = 2 * 160 + 190 + 120;
    Sheet sheet;
    TextureAtlas chars, world;
    if (!sheet.Open(w, h) || !chars.Load(sheet.device.Native(), charPath) ||
        !world.Load(sheet.device.Native(), worldPath))
        return false;
    bool top = set.value("lookDirection", false);
    std::vector<std::shared_ptr<SkeletonData>> data;
    for (const auto& file : set["walkerSkeletons"]) {
        data.push_back(LoadSkeleton(file.get<std::string>()));
        if (!data.back()) return false;
    }
    for (int c = 0; c < 4; ++c) {
        const Animation* idle = data[c]->FindAnimation("idle");
        const Animation* run = data[c]->FindAnimation("run");
        for (int p = 0; p < phases; ++p) {
            Skeleton sk(data[c]);
            float x = 20 + cellW * ((c % 2) * phases + p) + cellW / 2;
            float y = h - 30 - cellH * (c / 2 + 1) + (top ? 80 : 14);
            if (p == 0)
                DrawSkeleton(sheet.list, chars, sk, idle, 0.8f, {x, y}, ppu);
            else
                DrawSkeleton(sheet.list, chars, sk, run, run->duration * (p - 1) / 4, {x, y}, ppu,
                             1, top ? -90.0f : 0);
        }
    }
    for (int c = 0; c < 4; ++c) {
        float x = 70 + 120.0f * c * 2;
        DrawRegion(sheet.list, world, set["home1Sprites"][c], {x, 100}, 124);
        DrawRegion(sheet.list, world, set["homeSuccessSprites"][c], {x + 114, 100}, 124);
    }
    for (int i = 0; i < 16; ++i) {
        Skeleton sk(data[i % 4]);
        const Animation* a = data[i % 4]->FindAnimation(i % 2 ? "run" : "idle");
        float turn = top ? 45.0f * i : 0;
        DrawSkeleton(sheet.list, chars, sk, a, 0.1f * i, {30.0f + 48 * i, top ? 50.0f : 22.0f}, 50,
                     !top && i % 3 == 2 ? -1 : 1, turn);
    }
    return sheet.Save(out);
}

// The seen-from-above looks, every colour, running along eight directions.
bool TopDownSheet(const nlohmann::json& looks, const std::string& charPath,
                  const std::string& out) {
    std::vector<const nlohmann::json*> tops;
    for (const auto& set : looks["skinSets"])
        if (set.value("lookDirection", false)) tops.push_back(&set);
    const float cell = 100;
    Sheet sheet;
    TextureAtlas chars;
    int w = static_cast<int>(cell * 8 + 40), h = static_cast<int>(cell * 4 * tops.size() + 20);
    if (!sheet.Open(w, h) || !chars.Load(sheet.device.Native(), charPath)) return false;
    for (size_t s = 0; s < tops.size(); ++s) {
        for (int c = 0; c < 4; ++c) {
            auto data = LoadSkeleton((*tops[s])["walkerSkeletons"][c].get<std::string>());
            if (!data) return false;
            const Animation* run = data->FindAnimation("run");
            for (int d = 0; d < 8; ++d) {
                Skeleton sk(data);
                float x = 20 + cell * d + cell / 2;
                float y = h - 10 - cell * (s * 4 + c) - cell / 2;
                // The up axis follows the way: direction d is 45° * d from "up".
                DrawSkeleton(sheet.list, chars, sk, run, 0.07f * d, {x, y}, 90, 1, 45.0f * d);
            }
        }
    }
    return sheet.Save(out);
}

// Dresses a pet as the game does: skin, setup slots, then the walker overrides; `home`
// adds the home overrides and clears the mouth slot.
void DressPet(Skeleton& sk, const nlohmann::json& pet, int color, bool home) {
    sk.SetSkin(pet["skinNames"][color].get<std::string>());
    sk.SetSlotsToSetupPose();
    for (const auto& pair : pet["attachments"][color])
        sk.SetAttachment(pair[0].get<std::string>(), pair[1].get<std::string>());
    if (!home) return;
    for (const auto& pair : pet["homeAttachments"][color])
        sk.SetAttachment(pair[0].get<std::string>(), pair[1].get<std::string>());
    sk.SetAttachment("m", "");
}

// Every pet skin, every colour: idle, walking (rolled as the game rolls pets), three win
// frames in the home pose over its house, and a phone-size pair.
bool PetSheet(const nlohmann::json& looks, const std::string& charPath,
              const std::string& worldPath, const std::string& out) {
    auto data = LoadSkeleton(looks.value("skeleton", "pet.json"));
    if (!data) return false;
    const auto& pets = looks["petSkins"];
    const Animation* idle = data->FindAnimation("idle");
    const Animation* win = data->FindAnimation("win");
    if (!idle || !win) return false;
    const float cellW = 100, cellH = 120;
    const int cols = 7;
    Sheet sheet;
    TextureAtlas chars, world;
    int w = static_cast<int>(cellW * cols + 40), h = static_cast<int>(cellH * 4 * pets.size() + 20);
    if (!sheet.Open(w, h) || !chars.Load(sheet.device.Native(), charPath) ||
        !world.Load(sheet.device.Native(), worldPath))
        return false;
    for (size_t p = 0; p < pets.size(); ++p) {
        for (int c = 0; c < 4; ++c) {
            float y = h - 10 - cellH * (p * 4 + c + 1) + 16;
            auto x = [&](int col) { return 20 + cellW * col + cellW / 2; };
            DrawRegion(sheet.list, world, pets[p]["houses"][c], {x(4), y - 6}, 96);
            DrawRegion(sheet.list, world, pets[p]["fullHouses"][c], {x(5), y - 6}, 96);
            for (int col = 0; col < cols; ++col) {
                Skeleton sk(data);
                bool home = col >= 4;
                DressPet(sk, pets[p], c, home);
                if (col == 0)
                    DrawSkeleton(sheet.list, chars, sk, idle, 0.8f, {x(col), y}, 100, 1, 0, true);
                else if (col < 4)  // walking: pets roll about their centre
                    DrawSkeleton(sheet.list, chars, sk, idle, 0.2f * col, {x(col), y + 30}, 100, 1,
                                 -50.0f * col, true);
                else if (col < 6)
                    DrawSkeleton(sheet.list, chars, sk, win, 0.15f + 0.15f * (col - 4),
                                 {x(col), y + 12}, 70, 1, 0, true);
                else {
                    DrawSkeleton(sheet.list, chars, sk, win, 0.3f, {x(col) - 20, y}, 50, 1, 0,
                                 true);
                    Skeleton walk(data);
                    DressPet(walk, pets[p], c, false);
                    DrawSkeleton(sheet.list, chars, walk, idle, 0.3f, {x(col) + 22, y}, 50, -1, 0,
                                 true);
                }
            }
        }
    }
    return sheet.Save(out);
}

// Close-ups of each pet kind (first colour), walker look and home pose, to judge the
// drawing itself.
bool PetCloseSheet(const nlohmann::json& looks, const std::string& charPath,
                   const std::string& out) {
    auto data = LoadSkeleton(looks.value("skeleton", "pet.json"));
    if (!data) return false;
    const auto& pets = looks["petSkins"];
    Sheet sheet;
    TextureAtlas chars;
    int w = static_cast<int>(250 * pets.size() + 40), h = 520;
    if (!sheet.Open(w, h) || !chars.Load(sheet.device.Native(), charPath)) return false;
    for (size_t p = 0; p < pets.size(); ++p) {
        for (int home = 0; home < 2; ++home) {
            Skeleton sk(data);
            DressPet(sk, pets[p], static_cast<int>(p % 4), home == 1);
            DrawSkeleton(sheet.list, chars, sk, data->FindAnimation(home ? "win" : "idle"),
                         home ? 0.0f : 0.8f, {40 + 250.0f * p + 120, h - 240.0f - 250 * home}, 230,
                         1, 0, true);
        }
    }
    return sheet.Save(out);
}

// Every region of an atlas in a grid, each scaled to fit its cell.
bool AtlasSheet(const std::string& atlasPath, const std::string& out) {
    Sheet sheet;
    TextureAtlas probe;
    const int cell = 130, cols = 10;
    std::vector<std::string> names;
    // TextureAtlas has no iteration; read the names from the document itself.
    std::string text;
    if (!hw::ReadTextFile(atlasPath, text)) return false;
    size_t pos = 0;
    while ((pos = text.find("\": {", pos)) != std::string::npos) {
        size_t start = text.rfind('"', pos - 1);
        std::string name = text.substr(start + 1, pos - start - 1);
        if (name != "regions") names.push_back(name);
        pos += 3;
    }
    int rows = std::max<int>(1, (static_cast<int>(names.size()) + cols - 1) / cols);
    if (!sheet.Open(cols * cell, rows * cell)) return false;
    if (!probe.Load(sheet.device.Native(), atlasPath)) return false;
    int i = 0;
    for (const std::string& name : names) {
        const AtlasRegion* r = probe.Find(name);
        if (!r) continue;
        float fit = std::min(1.0f, (cell - 14.0f) / std::max(r->rect.w, r->rect.h));
        float cx = cell * (i % cols) + cell / 2.0f;
        float cy = sheet.height - (cell * (i / cols) + cell / 2.0f);
        sheet.list.AddRegion(probe, name, Mat2D::TRS({cx, cy}, 0, {1, 1}), r->rect.w * fit,
                             r->rect.h * fit, {0.5f, 0.5f}, Color::White(), {});
        // A dark tile behind white glyphs so they stay visible.
        if (name.rfind("icon/", 0) == 0 || name.rfind("fx/", 0) == 0)
            sheet.list.AddQuad(nullptr, {}, Mat2D::TRS({cx, cy}, 0, {1, 1}),
                               {cell - 6.0f, cell - 6.0f}, {0.5f, 0.5f},
                               Color{0.36f, 0.39f, 0.47f, 1}, {-1, 0});
        ++i;
    }
    return sheet.Save(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: gallery OUTDIR\n");
        return 2;
    }
    std::string out = argv[1];
    std::filesystem::create_directories(out);
    std::string atlases = HW_ATLAS_DIR;
    bool ok = true;
    ok &= WalkerSheet(atlases + "/characters.json", out + "/walkers.png");
    ok &= CreatureSheet(atlases + "/characters.json", out + "/creatures.png");
    nlohmann::json looks = LoadLooks();
    if (looks.is_null()) return 1;
    for (const auto& set : looks["skinSets"]) {
        char name[32];
        std::snprintf(name, sizeof name, "/set_%02d.png", set.value("id", 0));
        ok &= SkinSetSheet(set, atlases + "/characters.json", atlases + "/world.json", out + name);
    }
    ok &= TopDownSheet(looks, atlases + "/characters.json", out + "/topdown.png");
    ok &= PetCloseSheet(looks, atlases + "/characters.json", out + "/pets_close.png");
    ok &= PetSheet(looks, atlases + "/characters.json", atlases + "/world.json", out + "/pets.png");
    for (const char* name : {"characters", "world", "ui"})
        ok &= AtlasSheet(atlases + "/" + name + ".json", out + "/" + name + ".png");
    return ok ? 0 : 1;
}
