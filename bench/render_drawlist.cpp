// Cost of one frame's draw list on the CPU: building it (300 sprites, 10 drawn lines
// of 500 points, 100 skeletons of 10 attachments, 500 particles), sorting it, and
// turning it into SDL vertices (with no device, so rasterising is not counted).
// Heap allocations per frame are counted through a global operator new.

#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>
#include <vector>

#include "engine/render/DrawList.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureAtlas.h"

#include "AllocationCounter.h"
#include "support/ScopedTempDir.h"

namespace {

using namespace hw;

// Holds everything the frames draw from, prepared once so that Build measures only the filling and
// sorting of the list. The constructor writes the image and loads the atlas; Build is const and
// repeats the same frame on each call.
struct Scene {
    Texture sheet;
    TextureAtlas atlas;
    hw::test::ScopedTempDir tmp{"hw-bench-render"};
    // Indexed by attachment number in Build. Keeping the names here means no string is put
    // together during a counted frame.
    std::vector<std::string> regionNames;
    std::vector<std::vector<Vec3>> lines;

    Scene() {
        // A real atlas document over a generated image, as skeleton data would use.
        const std::filesystem::path& dir = tmp.path();
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 256, 256, 32, SDL_PIXELFORMAT_RGBA32);
        // All bytes are 0xff, so the fill is opaque white whatever the channel order.
        SDL_FillRect(s, nullptr, 0xffffffffu);
        IMG_SavePNG(s, (dir / "sheet.png").string().c_str());
        SDL_FreeSurface(s);
        std::string doc = R"({"image": "sheet.png", "regions": {)";
        for (int i = 0; i < 10; ++i) {
            std::string name = "walker/part" + std::to_string(i);
            regionNames.push_back(name);
            // JSON allows no trailing comma, so the separator goes before every region but the
            // first.
            if (i) doc += ",";
            doc += "\"" + name + "\": {\"x\": ";
            // Regions stand side by side, 16 pixels apart: part3 starts at x 48, and the last ends
            // at 160, inside the 256 pixel sheet.
            doc += std::to_string(i * 16);
            doc += ", \"y\": 0, \"w\": 16, \"h\": 32}";
        }
        doc += "}}";
        atlas.LoadFromText(nullptr, doc, dir.string(), "bench atlas");
        for (int l = 0; l < 10; ++l) {
            std::vector<Vec3> pts;
            // Each line runs from x = -3 to about 2.99 and waves 0.5 up and down around its own
            // height, l - 5. Adding l to the phase makes the ten shapes differ.
            for (int i = 0; i < 500; ++i)
                pts.push_back({-3 + i * 0.012f, l - 5 + 0.5f * std::sin(i * 0.05f + l), 0});
            lines.push_back(std::move(pts));
        }
    }

    void Build(DrawList& list) const {
        // The caller passes the same list each frame, so without this the commands would pile up.
        list.Clear();
        for (int i = 0; i < 300; ++i) {
            // A grid of 20 columns, where i / 20 is an integer division giving the row. Sprite 47
            // is in column 7, row 2, at x -0.75 and y -3.
            Mat2D m = Mat2D::TRS({(i % 20) * 0.25f - 2.5f, (i / 20) * 0.5f - 4}, i * 3.0f, {1, 1});
            // The second key number cycles from 0 to 6 while the polylines below use 2, so
            // commands arrive out of order and Sort has real work.
            list.AddQuad(atlas.GetTexture(), {0, 0, 64, 64}, m, {0.5f, 0.5f}, {0.5f, 0.5f},
                         Color::White(), {0, i % 7});
        }
        PolylineStyle style;
        style.startWidth = style.endWidth = 0.24f;
        for (const auto& line : lines) list.AddPolyline(std::span<const Vec3>(line), style, {0, 2});
        for (int sk = 0; sk < 100; ++sk) {
            Mat2D root =
                Mat2D::TRS({(sk % 10) * 0.5f - 2.5f, (sk / 10) * 0.8f - 4}, 0, {0.3f, 0.3f});
            for (int a = 0; a < 10; ++a) {
                // The bone is placed in skeleton space first, then moved and scaled by root: the
                // last bone's offset of 0.9 becomes 0.27.
                Mat2D bone = root * Mat2D::TRS({0, a * 0.1f}, a * 5.0f, {1, 1});
                list.AddRegion(atlas, regionNames[a], bone, 0.16f, 0.32f, Color::White(), {1, a});
            }
        }
        for (int p = 0; p < 500; ++p) {
            Mat2D m =
                Mat2D::TRS({std::sin(p * 0.1f) * 3, std::cos(p * 0.13f) * 5}, p * 7.0f, {1, 1});
            list.AddQuad(atlas.GetTexture(), {0, 0, 16, 16}, m, {0.1f, 0.1f}, {0.5f, 0.5f},
                         Color(1, 0.8f, 0.2f, 0.7f), {2, 0});
        }
        // Part of Build, so both benchmarks include the sorting.
        list.Sort();
    }
};

void BM_BuildDrawList(benchmark::State& state) {
    Scene scene;
    DrawList list;
    scene.Build(list);  // warm-up: buffers reach their size
    uint64_t allocs = 0, frames = 0;
    for (auto _ : state) {
        // The two readings enclose only Build, which keeps allocations made elsewhere in the loop
        // out of the sum.
        uint64_t before = gAllocations.load();
        scene.Build(list);
        allocs += gAllocations.load() - before;
        ++frames;
        benchmark::DoNotOptimize(list.Size());
    }
    state.counters["commands"] = static_cast<double>(list.Size());
    state.counters["vertices"] = static_cast<double>(list.Vertices().size());
    state.counters["allocs_per_frame"] = static_cast<double>(allocs) / static_cast<double>(frames);
}
BENCHMARK(BM_BuildDrawList)->Unit(benchmark::kMicrosecond);

void BM_BuildAndConvert(benchmark::State& state) {
    Scene scene;
    DrawList list;
    Renderer renderer(nullptr, nullptr);
    // Scales by 192 pixels per unit, flips y because screen y grows downwards, and puts the world
    // origin at (540, 960). The point (-2.5, -4) lands at (60, 1728).
    Mat2D view{192, 0, 0, -192, 540, 960};
    scene.Build(list);
    // One full frame before counting, since the renderer has buffers to warm up as well as the
    // list.
    renderer.Draw(list, view);
    uint64_t allocs = 0, frames = 0;
    for (auto _ : state) {
        uint64_t before = gAllocations.load();
        scene.Build(list);
        renderer.Draw(list, view);
        allocs += gAllocations.load() - before;
        ++frames;
    }
    state.counters["allocs_per_frame"] = static_cast<double>(allocs) / static_cast<double>(frames);
}
BENCHMARK(BM_BuildAndConvert)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
