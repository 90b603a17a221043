// gallery: contact sheets of the game's art, drawn with the engine's headless
// renderer exactly as the game draws it (atlas regions, skeleton poses).
//
//   gallery OUTDIR
//
// walkers.png   every walker skin: idle and four run phases, at a large size, then a
//               row at phone size (about 60 px tall) with a mirrored walker
// creatures.png the monster (idle, walk), bridge figures and the hit effect over time
// world.png / ui.png / characters.png  every region of each atlas

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Skeleton.h"
#include "engine/anim/SkeletonData.h"
#include "engine/anim/SkeletonDrawItems.h"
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
                  float time, Vec2 at, float pixelsPerUnit, float mirror = 1) {
    sk.SetToSetupPose();
    if (anim) anim->Apply(sk, time);
    sk.scaleX = mirror;
    sk.UpdateWorldTransform(Mat2D::TRS(at, 0, {pixelsPerUnit, pixelsPerUnit}));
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

// Every region of an atlas in a grid, each scaled to fit its cell.
bool AtlasSheet(const std::string& atlasPath, const std::string& out) {
    Sheet sheet;
    TextureAtlas probe;
    const int cell = 130, cols = 10;
    // Room for 80 regions; an atlas with more needs a taller sheet.
    if (!sheet.Open(cols * cell, 8 * cell)) return false;
    if (!probe.Load(sheet.device.Native(), atlasPath)) return false;
    std::vector<std::string> names;
    // TextureAtlas has no iteration; read the names from the document itself.
    FILE* f = std::fopen(atlasPath.c_str(), "rb");
    if (!f) return false;
    std::string text;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
    std::fclose(f);
    size_t pos = 0;
    while ((pos = text.find("\": {", pos)) != std::string::npos) {
        size_t start = text.rfind('"', pos - 1);
        std::string name = text.substr(start + 1, pos - start - 1);
        if (name != "regions") names.push_back(name);
        pos += 3;
    }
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
    for (const char* name : {"characters", "world", "ui"})
        ok &= AtlasSheet(atlases + "/" + name + ".json", out + "/" + name + ".png");
    return ok ? 0 : 1;
}
