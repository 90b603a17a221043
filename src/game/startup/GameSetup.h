#pragma once
// Puts the game into an Application: its component types for documents, and the engine
// services that game code reaches as globals (preferences, tweens, vibration, the record folder
// and the running version), set once everything is open and cleared when the run ends.

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Handle.h"

namespace hw {
class Application;
class AssetStore;
class DocumentLoader;
class TypeRegistry;
}  // namespace hw
class Level;

/// The game's level lists, relative to the asset root:
/// {"normal": ["levels/level_001.json", ...], "bonus": [...], "pet": [...]}.
inline constexpr const char* kLevelListsFile = "config/levels.json";

struct LevelLists {
    std::vector<std::string> normal, bonus, pet;
};

/// Reads the lists; problems are logged, a missing list is empty. False on any problem.
bool ReadLevelLists(const std::filesystem::path& file, LevelLists& lists);
/// The Level templates of these documents, in order; an entry that cannot be loaded stays
/// empty (logged) so the ids after it keep their meaning.
std::vector<hw::Handle<Level>> LoadLevelTemplates(hw::DocumentLoader& loader,
                                                  const std::vector<std::string>& paths);
/// The same for level files the caller chose (the command line, tests), which may lie outside
/// the assets folder; what they name resolves as DocumentLoader::LoadTemplateFile says.
std::vector<hw::Handle<Level>> LoadLevelFiles(hw::DocumentLoader& loader,
                                              const std::vector<std::filesystem::path>& files);

/// Every game component type with its authored fields (after the engine's).
void RegisterGameTypes(hw::TypeRegistry& registry);

/// The game's asset loaders (configuration and skin catalogue by path).
void RegisterGameLoaders(hw::AssetStore& store, const hw::TypeRegistry& registry);

struct GameInstallOptions {
    /// The desktop ad stand-ins (simulated mediation and app-open ads). Off for runs where no
    /// overlay may cover the game (play-level): the game then runs as if no ad SDK started.
    bool ads = true;
    /// The loading scene's consent popup and progress bar. Off for runs nobody answers or waits
    /// for (play-level): the game scene follows at once and no consent is asked or stored.
    bool loadingScreen = true;
    /// The platform settings file; empty: config/platform.json in the assets folder.
    std::filesystem::path platformSettings;
};

/// Registers the game's types, scenes (0 loading, 1 game) and start-up hooks on `app`; call
/// before app.Run(). The start hook also builds the run's platform services (the phone SDKs'
/// stand-ins, from config/platform.json), current until `app` is destroyed.
void InstallGame(hw::Application& app, GameInstallOptions options = {});
