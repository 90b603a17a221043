#pragma once
// The asset loaders of every engine module, registered on one store: atlases, images and
// sprites ("atlas.json#region"; uploaded for `renderer`), skeleton data, particle effects and
// sound clips.

#include <filesystem>
#include <vector>

struct SDL_Renderer;

namespace hw {

class AssetStore;

/// `renderer` may be null (textures then load as empty placeholders; check mode opens a
/// small offscreen renderer instead so images are really decoded). A file missing from the
/// store's root is looked for in each of `fallbackRoots` in turn: assets made by the build
/// (packed atlases, synthesized sounds) live in the build's generated folder, not in the
/// source tree, and documents name both the same way.
void RegisterEngineLoaders(AssetStore& store, SDL_Renderer* renderer,
                           std::vector<std::filesystem::path> fallbackRoots = {});

/// The default generated folder of this build (empty when the build has none).
std::filesystem::path DefaultGeneratedDir();

}  // namespace hw
