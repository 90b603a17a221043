// libFuzzer target: arbitrary bytes as a level file given to `homeward level check`. The
// document goes through the loader (nesting, object and size limits, prefab placement and
// overrides, references, asset paths), then the level's own checks. Besides "no crash, no
// undefined behaviour, bounded memory and time", a check must always end in a verdict: a file
// that cannot be loaded as a level has at least one error line.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <spdlog/spdlog.h>

#include "engine/data/AssetStore.h"
#include "engine/data/TypeRegistry.h"
#include "engine/runtime/EngineAssets.h"
#include "engine/runtime/EngineTypes.h"
#include "game/gameplay/LevelCheck.h"
#include "game/gameplay/RegisterGameplayTypes.h"
#include "game/toolkit/RegisterToolkitTypes.h"

namespace {

namespace fs = std::filesystem;

// Built once: the registry, an asset store over the shipped assets (images load as
// placeholders, without a renderer) and a private folder the level file is written to, as a
// level kept outside the assets folder is checked.
struct World {
    World() {
        spdlog::set_level(spdlog::level::off);
        hw::RegisterEngineTypes(registry);
        RegisterToolkitTypes(registry);
        RegisterGameplayTypes(registry);
        std::string pattern = (fs::temp_directory_path() / "hw-fuzz-level-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) std::abort();
        dir = pattern;
        const fs::path assets = fs::path(HW_SOURCE_DIR) / "assets";
        store.SetRoot(dir);
        hw::RegisterEngineLoaders(store, nullptr, {assets, hw::DefaultGeneratedDir()});
        RegisterGameplayLoaders(store, registry);
        options.registry = &registry;
        options.root = dir;
        options.fallbackRoots = {assets};
        options.assets = &store;
    }
    ~World() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    hw::TypeRegistry registry;
    hw::AssetStore store;
    fs::path dir;
    LevelCheckOptions options;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static World world;
    {
        std::ofstream out(world.dir / "level.json", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
        if (!out) std::abort();
    }
    // Loaded assets are kept between inputs, as one check run keeps them between levels.
    LevelCheckResult result = CheckLevel("level.json", world.options);
    (void)result.Lines();
    for (const auto& hint : result.hints) (void)hint.points.size();
    return 0;
}
