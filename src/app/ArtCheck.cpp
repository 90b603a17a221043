/*
 * Checks that the regions named by skeleton and effect documents exist in the generated atlases.
 * The atlases are loaded first, because both later passes look regions up in them; with none
 * loaded, the check stops after one line. Each problem is written as one line and counted, and the
 * count is the result. A document that fails to load costs one line and the check goes on to the
 * next.
 */
#include "app/ArtCheck.h"

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <system_error>
#include <vector>

#include "engine/anim/ParticleEffectData.h"
#include "engine/anim/SkeletonData.h"
#include "engine/io/TextFile.h"
#include "engine/render/TextureAtlas.h"

namespace hw::app {

namespace fs = std::filesystem;

namespace {

// A missing folder gives an empty list, not an error. Sorting matters because directory iteration
// has no fixed order, and the report should come out the same on each run.
std::vector<fs::path> JsonFiles(const fs::path& dir) {
    std::vector<fs::path> files;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return files;
    for (const auto& e : fs::recursive_directory_iterator(dir, ec))
        if (e.is_regular_file(ec) && e.path().extension() == ".json") files.push_back(e.path());
    std::sort(files.begin(), files.end());
    return files;
}

bool InAnyAtlas(const std::vector<std::unique_ptr<TextureAtlas>>& atlases,
                const std::string& region) {
    for (const auto& a : atlases)
        if (a->Find(region) != nullptr) return true;
    return false;
}

// A skeleton document has bones; other JSON beside the skeletons (an index of looks) is not one.
bool LooksLikeSkeleton(const fs::path& file) {
    std::error_code ec;
    auto size = fs::file_size(file, ec);
    if (ec || size > (64u << 20)) return true;  // let the loader report it
    std::string text;
    if (!ReadTextFile(file, text)) return true;
    // A plain text search rather than a parse, so malformed JSON that mentions bones still reaches
    // the loader and gets its error reported.
    return text.find("\"bones\"") != std::string::npos;
}

}  // namespace

size_t CheckArt(const fs::path& assetsRoot, const fs::path& generatedDir, SDL_Renderer* renderer,
                std::ostream& out) {
    size_t problems = 0;
    auto report = [&](const std::string& line) {
        out << line << "\n";
        ++problems;
    };
    auto name = [&](const fs::path& file) {
        // Purely lexical, with forward slashes on every platform, so report lines do not depend on
        // where the assets folder lies.
        return file.lexically_relative(assetsRoot).generic_string();
    };

    std::vector<std::unique_ptr<TextureAtlas>> atlases;
    for (const fs::path& file : JsonFiles(generatedDir / "atlases")) {
        auto atlas = std::make_unique<TextureAtlas>();
        // Only atlases that load are kept, so a region found solely in one that failed is reported
        // as missing below.
        if (atlas->Load(renderer, file.string())) atlases.push_back(std::move(atlas));
    }
    // Going on without atlases would report every region in use and bury the real cause.
    if (atlases.empty()) {
        report((generatedDir / "atlases").generic_string() +
               ": -: -: no generated atlas to check the art against (build the project first)");
        return problems;
    }

    for (const fs::path& file : JsonFiles(assetsRoot / "skeletons")) {
        if (!LooksLikeSkeleton(file)) continue;
        std::string error;
        auto data = SkeletonData::Load(file.string(), &error);
        if (!data) {
            report(name(file) + ": -: -: " + error);
            continue;
        }
        for (const Skin& skin : data->skins)
            for (size_t slot = 0; slot < skin.slotAttachments.size(); ++slot)
                for (const RegionAttachment& a : skin.slotAttachments[slot])
                    if (!InAnyAtlas(atlases, a.region))
                        report(name(file) + ": skin '" + skin.name + "': slot '" +
                               data->slots[slot].name + "': region '" + a.region +
                               "' is not in any atlas");
    }

    for (const fs::path& file : JsonFiles(assetsRoot / "effects")) {
        std::string error;
        auto effect = ParticleEffectData::Load(file.string(), &error);
        if (!effect) {
            report(name(file) + ": -: -: " + error);
            continue;
        }
        // An empty region name is accepted, so an effect may do without one.
        if (!effect->region.empty() && !InAnyAtlas(atlases, effect->region))
            report(name(file) + ": effect: region: '" + effect->region + "' is not in any atlas");
    }
    return problems;
}

}  // namespace hw::app
