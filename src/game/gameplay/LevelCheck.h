#pragma once
// The level checker: loads a level document into a private engine and lists what is wrong.
//
// Errors (the level cannot be loaded as meant; it must not be played): any load problem
// (schema, unknown fields or types, unresolved references), a root without a Level, stations
// or houses missing from the level's lists or pointing at another level, a crowd without
// walkers, an element outside the screen, a crowd or house inside a wall, a crowd colour
// without a house of its colour, a crowd so close to a house of its colour that a line between
// them is trimmed to nothing, a level over the format's limits (LevelLimits.h).
// Warnings (the level loads but cannot be won): fewer walkers of a colour than its houses
// need, a locked house with no key of its colour.
// One line per problem, "file: object: field: problem"; warnings say "warning: " first.

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "game/gameplay/EColor.h"

namespace hw {
class AssetStore;
class TypeRegistry;
}  // namespace hw
class GameData;

struct LevelCheckResult {
    /// The level's file as its own lines name it (nested prefabs' lines name theirs).
    std::string file;
    std::vector<std::string> errors;
    std::vector<std::string> warnings;
    /// The level's hint lines as shown (world units), in the order of Level.hints, for tools
    /// and proofs that follow them.
    struct HintLine {
        EColor color;
        std::vector<hw::Vec2> points;
    };
    std::vector<HintLine> hints;
    bool playable() const { return errors.empty(); }
    /// Errors, then warnings.
    std::vector<std::string> Lines() const;
};

struct LevelCheckOptions {
    /// Must hold the engine's, the toolkit's and the gameplay types.
    const hw::TypeRegistry* registry = nullptr;
    /// Folder the level's prefab and asset paths are relative to.
    std::filesystem::path root;
    /// Tried after `root` for prefab documents (the assets folder for a level kept elsewhere).
    std::vector<std::filesystem::path> fallbackRoots;
    hw::AssetStore* assets = nullptr;
    /// Wall mask source; null: the Wall layer.
    const GameData* data = nullptr;
};

/// The world the game camera shows: 10.8 by 19.2 units around the origin.
inline constexpr float kScreenHalfWidth = 5.4f;
inline constexpr float kScreenHalfHeight = 9.6f;

/// Checks level document `file` (relative to `options.root`). The caller's engine stays current.
LevelCheckResult CheckLevel(const std::string& file, const LevelCheckOptions& options);

/// Checks the configuration asset and the skin catalogue (config/game_data.json and
/// config/skin_sets.json under `assetsRoot`): load problems, one colour and a non-empty mask of
/// each kind, a coin range, at least 16 skin sets, and an entry for each of the four colours in
/// every per-colour list the game selects from. One line per problem; true when there is none.
bool CheckGameplayConfig(const std::filesystem::path& assetsRoot,
                         std::vector<std::string>& problems);

/// The same with the game's own types: `path` is a file on disk, read relative to `assetsRoot`
/// when it lies inside it (else from its own folder, then `assetsRoot`).
LevelCheckResult CheckLevelFile(const std::filesystem::path& path,
                                const std::filesystem::path& assetsRoot);
/// CheckLevelFile's lines appended to `problems`; true when the level is playable (warnings
/// allowed).
bool CheckLevel(const std::filesystem::path& path, const std::filesystem::path& assetsRoot,
                std::vector<std::string>& problems);
