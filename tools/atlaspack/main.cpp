// atlaspack: turns a folder of SVG pictures into one texture atlas (PNG + JSON in
// the engine's atlas format). Run by the build; see docs/art-style.md.
//
//   atlaspack --src assets/art/ui --out build/generated/atlases --name ui
//             [--rsvg rsvg-convert] [--jobs 8]
//
// Every *.svg below --src is one region named by its path without the extension
// ("buttons/green.svg" -> "buttons/green"). The optional atlas.json beside them sets
// {"scale": pixels per SVG unit, "padding": 2, "maxWidth": 2048,
//  "pivot": [0.5, 0.5], "regions": {"name": {"pivot": [px, py], "scale": s}}}.

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "Packer.h"
#include "Rasterizer.h"
#include "engine/io/TextFile.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

struct RegionSource {
    std::string name;
    fs::path svg;
    double scale = 1;
    float pivotX = 0.5f, pivotY = 0.5f;
};

int Fail(const std::string& message) {
    std::cerr << "atlaspack: " << message << "\n";
    return 1;
}

// Region names become file names of the intermediate pictures: keep them to a plain
// alphabet so no name can point outside the work folder.
bool IsPlainName(const std::string& name) {
    if (name.empty() || name.find("..") != std::string::npos || name.front() == '/') return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '_' || c == '-' || c == '/' || c == '.';
    });
}

bool ReadPivot(const json& j, float& px, float& py) {
    if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) return false;
    px = j[0].get<float>();
    py = j[1].get<float>();
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::string src, out, name, rsvg = "rsvg-convert";
    int jobs = 8;
    if (argc % 2 == 0) return Fail("every option takes a value");
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string key = argv[i];
        if (key == "--src")
            src = argv[i + 1];
        else if (key == "--out")
            out = argv[i + 1];
        else if (key == "--name")
            name = argv[i + 1];
        else if (key == "--rsvg")
            rsvg = argv[i + 1];
        else if (key == "--jobs")
            jobs = std::max(1, std::atoi(argv[i + 1]));
        else
            return Fail("unknown option " + key);
    }
    if (src.empty() || out.empty() || name.empty() || !IsPlainName(name) ||
        name.find('/') != std::string::npos)
        return Fail("usage: atlaspack --src DIR --out DIR --name NAME [--rsvg PROGRAM] [--jobs N]");

    // The atlas settings file is optional; a malformed one is an error rather than silently
    // ignored.
    json settings = json::object();
    fs::path settingsPath = fs::path(src) / "atlas.json";
    if (fs::exists(settingsPath)) {
        // An unreadable file leaves the text empty, which is reported as not a JSON object.
        std::string text;
        hw::ReadTextFile(settingsPath, text);
        settings = json::parse(text, nullptr, false);
        if (settings.is_discarded() || !settings.is_object())
            return Fail(settingsPath.string() + ": not a JSON object");
    }
    double scale = settings.value("scale", 1.0);
    int padding = settings.value("padding", 2);
    int maxWidth = settings.value("maxWidth", 2048);
    float defPx = 0.5f, defPy = 0.5f;
    if (settings.contains("pivot") && !ReadPivot(settings["pivot"], defPx, defPy))
        return Fail(settingsPath.string() + ": pivot: expected [px, py]");
    json overrides = settings.value("regions", json::object());

    std::vector<RegionSource> regions;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(src, ec); !ec && it != fs::end(it);
         it.increment(ec)) {
        if (!it->is_regular_file() || it->path().extension() != ".svg") continue;
        RegionSource r;
        r.svg = it->path();
        r.name = fs::relative(it->path(), src).replace_extension().generic_string();
        if (!IsPlainName(r.name))
            return Fail(r.svg.string() + ": region name has unusual characters");
        r.scale = scale;
        r.pivotX = defPx;
        r.pivotY = defPy;
        regions.push_back(std::move(r));
    }
    if (ec) return Fail(src + ": " + ec.message());
    if (regions.empty()) return Fail(src + ": no SVG pictures");
    std::sort(regions.begin(), regions.end(),
              [](const RegionSource& a, const RegionSource& b) { return a.name < b.name; });

    // Plain names, not a structured binding: clang 14 cannot capture one in the lambda below.
    for (auto& item : overrides.items()) {
        const std::string& key = item.key();
        auto& value = item.value();
        auto found = std::find_if(regions.begin(), regions.end(),
                                  [&](const RegionSource& r) { return r.name == key; });
        if (found == regions.end())
            return Fail(settingsPath.string() + ": regions: '" + key + "': no such SVG");
        if (value.contains("pivot") && !ReadPivot(value["pivot"], found->pivotX, found->pivotY))
            return Fail(settingsPath.string() + ": regions: '" + key +
                        "': pivot: expected [px, py]");
        if (value.contains("scale")) {
            if (!value["scale"].is_number() || value["scale"].get<double>() <= 0)
                return Fail(settingsPath.string() + ": regions: '" + key +
                            "': scale must be above 0");
            found->scale = value["scale"].get<double>();
        }
    }

    fs::path outDir(out);
    fs::path partsDir = outDir / (name + ".parts");
    fs::create_directories(partsDir, ec);
    if (ec) return Fail(partsDir.string() + ": " + ec.message());

    std::vector<atlaspack::RasterJob> rasterJobs;
    std::vector<fs::path> pngs;
    for (const RegionSource& r : regions) {
        std::string flat = r.name;
        std::replace(flat.begin(), flat.end(), '/', '~');
        pngs.push_back(partsDir / (flat + ".png"));
        rasterJobs.push_back({fs::absolute(r.svg).string(), pngs.back().string(), r.scale});
    }
    std::string error;
    if (!atlaspack::RasterizeAll(rsvg, rasterJobs, jobs, error)) return Fail(error);

    IMG_Init(IMG_INIT_PNG);
    std::vector<SDL_Surface*> pictures;
    std::vector<atlaspack::PackItem> items;
    auto freeAll = [&] {
        for (SDL_Surface* s : pictures) SDL_FreeSurface(s);
    };
    for (size_t i = 0; i < regions.size(); ++i) {
        SDL_Surface* raw = IMG_Load(pngs[i].string().c_str());
        SDL_Surface* s = raw ? SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
        if (raw) SDL_FreeSurface(raw);
        if (!s) {
            freeAll();
            return Fail(regions[i].svg.string() +
                        ": cannot read the rasterized picture: " + IMG_GetError());
        }
        pictures.push_back(s);
        items.push_back({regions[i].name, s->w, s->h});
    }
    atlaspack::PackResult packed = atlaspack::Pack(items, padding, maxWidth);
    if (!packed.ok) {
        freeAll();
        return Fail(name + ": " + packed.error);
    }

    SDL_Surface* atlas =
        SDL_CreateRGBSurfaceWithFormat(0, packed.width, packed.height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!atlas) {
        freeAll();
        return Fail(std::string("cannot make the atlas surface: ") + SDL_GetError());
    }
    SDL_FillRect(atlas, nullptr, SDL_MapRGBA(atlas->format, 0, 0, 0, 0));
    json doc;
    doc["image"] = name + ".png";
    json& jr = doc["regions"];
    jr = json::object();
    for (size_t i = 0; i < items.size(); ++i) {
        // Copy, not blend: the atlas keeps each picture's own alpha.
        SDL_SetSurfaceBlendMode(pictures[i], SDL_BLENDMODE_NONE);
        SDL_Rect dst{items[i].x, items[i].y, items[i].w, items[i].h};
        SDL_BlitSurface(pictures[i], nullptr, atlas, &dst);
        json r = {{"x", items[i].x}, {"y", items[i].y}, {"w", items[i].w}, {"h", items[i].h}};
        if (regions[i].pivotX != 0.5f || regions[i].pivotY != 0.5f)
            r["pivot"] = {regions[i].pivotX, regions[i].pivotY};
        jr[items[i].name] = r;
    }
    freeAll();

    // Write next to the final names and rename, so a failed run never leaves half a file
    // that a later build would take as up to date.
    fs::path pngOut = outDir / (name + ".png"), jsonOut = outDir / (name + ".json");
    fs::path pngTmp = outDir / (name + ".png.tmp"), jsonTmp = outDir / (name + ".json.tmp");
    bool saved = IMG_SavePNG(atlas, pngTmp.string().c_str()) == 0;
    SDL_FreeSurface(atlas);
    IMG_Quit();
    if (!saved) return Fail(pngOut.string() + ": cannot write: " + IMG_GetError());
    {
        std::ofstream o(jsonTmp);
        o << doc.dump(1) << "\n";
        if (!o) return Fail(jsonOut.string() + ": cannot write");
    }
    fs::rename(pngTmp, pngOut, ec);
    if (!ec) fs::rename(jsonTmp, jsonOut, ec);
    if (ec) return Fail(jsonOut.string() + ": " + ec.message());
    std::cout << "atlaspack: " << name << ": " << items.size() << " regions, " << packed.width
              << "x" << packed.height << "\n";
    return 0;
}
