#pragma once
// The asset loaders of every engine module, registered on one store: atlases, images and
// sprites ("atlas.json#region"; uploaded to the render device), skeleton data, particle effects
// and sound clips.

#include <filesystem>
#include <vector>

namespace hw {

class AssetStore;
class RenderDevice;

/// `device` may be null or not open (textures then load as empty placeholders; check mode
/// opens a small offscreen device instead so images are really decoded). The device must stay
/// open while the store loads images and while the textures it made are alive. A file missing
/// from the store's root is looked for in each of `fallbackRoots` in turn: assets made by the
/// build (packed atlases, synthesized sounds) live in the build's generated folder, not in the
/// source tree, and documents name both the same way.
void RegisterEngineLoaders(AssetStore& store, const RenderDevice* device,
                           std::vector<std::filesystem::path> fallbackRoots = {});

/// The default generated folder of this build (empty when the build has none).
std::filesystem::path DefaultGeneratedDir();

}  // namespace hw
