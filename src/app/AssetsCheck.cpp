#include "app/AssetsCheck.h"

#include "app/ArtCheck.h"

#include "game/gameplay/LevelCheck.h"
#include "game/screens/ScreenCheck.h"
#include "game/startup/GameSetup.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <ostream>
#include <system_error>

#include "engine/core/Engine.h"
#include "engine/data/AssetStore.h"
#include "engine/data/DocumentCheck.h"
#include "engine/data/DocumentLoader.h"
#include "engine/data/LoadReport.h"
#include "engine/data/TypeRegistry.h"
#include "engine/render/RenderDevice.h"
#include "engine/runtime/EngineAssets.h"
#include "engine/runtime/EngineTypes.h"

namespace hw::app {
namespace {

namespace fs = std::filesystem;

void CollectJson(const fs::path& root, const fs::path& dir, bool recursive,
                 std::vector<std::string>& out) {
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return;
    auto take = [&](const fs::directory_entry& e) {
        if (e.is_regular_file(ec) && e.path().extension() == ".json")
            out.push_back(e.path().lexically_relative(root).generic_string());
    };
    if (recursive) {
        for (const auto& e : fs::recursive_directory_iterator(dir, ec)) take(e);
    } else {
        for (const auto& e : fs::directory_iterator(dir, ec)) take(e);
    }
}

// A path inside the assets folder is checked relative to it, so references in the document
// resolve as they do in the game; a file elsewhere is read from its own folder.
void Locate(const fs::path& assetsRoot, const std::string& file, fs::path& root,
            std::string& relative) {
    std::error_code ec;
    fs::path abs = fs::weakly_canonical(fs::absolute(file, ec), ec);
    fs::path base = fs::weakly_canonical(fs::absolute(assetsRoot, ec), ec);
    fs::path rel = abs.lexically_relative(base);
    if (!rel.empty() && *rel.begin() != "..") {
        root = base;
        relative = rel.generic_string();
    } else {
        root = abs.parent_path();
        relative = abs.filename().string();
    }
}

}  // namespace

bool CheckLevelAsGiven(const std::string& file, const fs::path& assetsRoot,
                       std::vector<std::string>& lines) {
    LevelCheckResult r = CheckLevelFile(file, assetsRoot);
    const std::string prefix = r.file + ":";
    for (const std::string& line : r.Lines()) {
        if (!r.file.empty() && line.compare(0, prefix.size(), prefix) == 0)
            lines.push_back(file + line.substr(r.file.size()));
        else
            lines.push_back(line);
    }
    return r.playable();
}

std::vector<std::string> DefaultCheckedDocuments(const fs::path& assetsRoot) {
    std::vector<std::string> docs;
    CollectJson(assetsRoot, assetsRoot / "scenes", true, docs);
    CollectJson(assetsRoot, assetsRoot / "prefabs", true, docs);
    CollectJson(assetsRoot, assetsRoot / "showcase", false, docs);
    std::sort(docs.begin(), docs.end());
    return docs;
}

namespace {

// The screens' authored references, in a scene or prefab that otherwise loads cleanly.
void CheckScreens(const std::string& relative, const TypeRegistry& registry, const fs::path& root,
                  AssetStore& store, std::vector<std::string>& problems) {
    Engine* previous = Engine::CurrentOrNull();
    {
        Engine engine;
        Scene scratch("check", -1, Scene::State::Building);
        DocumentLoader loader(engine, registry, root, &store);
        LoadReport report;
        report.SetLogging(false);
        if (loader.BuildScene(relative, scratch, report))
            for (const GameObject* go : scratch.roots())
                CheckScreenReferences(*go, relative, problems);
    }
    if (previous != nullptr) previous->MakeCurrent();
}

}  // namespace

int RunAssetsCheck(const fs::path& assetsRoot, const fs::path& generatedDir,
                   const std::vector<std::string>& files, std::ostream& out) {
    TypeRegistry registry;
    RegisterEngineTypes(registry);
    RegisterGameTypes(registry);
    // Images are decoded for real (a missing or broken one is a problem), which needs a
    // renderer; a tiny offscreen one does.
    RenderDevice device;
    RenderSettings rs;
    rs.headless = true;
    rs.screenWidth = rs.screenHeight = 8;
    if (!device.Init(rs))
        spdlog::warn("assets check: no offscreen renderer; images are not decoded");

    std::vector<std::string> targets;
    if (files.empty()) {
        for (const std::string& doc : DefaultCheckedDocuments(assetsRoot))
            targets.push_back((assetsRoot / doc).string());
    } else {
        targets = files;
    }

    size_t problemCount = 0;
    for (const std::string& file : targets) {
        fs::path root;
        std::string relative;
        Locate(assetsRoot, file, root, relative);
        // A store per root: references are relative to the folder the document is read from.
        AssetStore store(root);
        std::vector<fs::path> fallbacks;
        if (root != assetsRoot) fallbacks.push_back(assetsRoot);
        if (!generatedDir.empty()) fallbacks.push_back(generatedDir);
        RegisterEngineLoaders(store, &device, std::move(fallbacks));
        RegisterGameLoaders(store, registry);
        std::vector<std::string> problems;
        if (CheckDocument(relative, problems, registry, root, &store))
            CheckScreens(relative, registry, root, store, problems);
        // Files the user named are shown as they were named (nested prefabs keep their own).
        const std::string prefix = relative + ":";
        for (const std::string& line : problems) {
            if (!files.empty() && line.compare(0, prefix.size(), prefix) == 0)
                out << file << line.substr(relative.size()) << "\n";
            else
                out << line << "\n";
        }
        problemCount += problems.size();
    }
    if (files.empty()) {
        // The configuration, the catalogue and every shipped level (warnings are shown but a
        // level that merely cannot be won does not fail the check).
        std::vector<std::string> lines;
        if (!CheckGameplayConfig(assetsRoot, lines)) problemCount += lines.size();
        for (const std::string& line : lines) out << line << "\n";
        std::vector<std::string> levels;
        CollectJson(assetsRoot, assetsRoot / "levels", true, levels);
        std::sort(levels.begin(), levels.end());
        for (const std::string& level : levels) {
            std::vector<std::string> levelLines;
            if (!CheckLevel(assetsRoot / level, assetsRoot, levelLines)) ++problemCount;
            for (const std::string& line : levelLines) out << line << "\n";
        }
        targets.insert(targets.end(), levels.begin(), levels.end());
        problemCount += CheckArt(assetsRoot, generatedDir, device.Native(), out);
    }
    spdlog::info("assets check: {} document{}, {} problem{}", targets.size(),
                 targets.size() == 1 ? "" : "s", problemCount, problemCount == 1 ? "" : "s");
    return problemCount == 0 ? 0 : 1;
}

}  // namespace hw::app
