#include "engine/data/DocumentCheck.h"

#include "engine/core/Engine.h"
#include "engine/data/DocumentLoader.h"
#include "engine/data/TypeRegistry.h"

namespace hw {

bool CheckDocument(const std::string& path, std::vector<std::string>& problems,
                   const TypeRegistry& registry, const std::filesystem::path& root,
                   AssetStore* assets) {
    Engine* previous = Engine::CurrentOrNull();
    LoadReport report;
    report.SetLogging(false);  // the caller prints the lines
    {
        Engine engine;
        // Declared after the engine so it goes first: its roots point into the engine's objects.
        Scene scratch("check", -1, Scene::State::Building);
        DocumentLoader loader(engine, registry, root, assets);
        loader.BuildScene(path, scratch, report);
    }
    if (previous != nullptr) previous->MakeCurrent();
    for (const std::string& line : report.Lines()) problems.push_back(line);
    return !report.hasErrors();
}

}  // namespace hw
