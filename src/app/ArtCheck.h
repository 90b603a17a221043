#pragma once

#include <cstddef>
#include <filesystem>
#include <iosfwd>

struct SDL_Renderer;

namespace hw::app {

/// Checks the shipped art as the game will draw it: every skeleton under "<assets>/skeletons"
/// and every particle effect under "<assets>/effects" loads, and every atlas region they name
/// exists in one of the atlases the build generated ("<generated>/atlases/*.json"). Writes one
/// line per problem, "file: skin 'x': slot 'y': region 'z' is not in any atlas", and returns
/// how many there were. `renderer` decodes the atlas images (may be null: regions still load).
size_t CheckArt(const std::filesystem::path& assetsRoot, const std::filesystem::path& generatedDir,
                SDL_Renderer* renderer, std::ostream& out);

}  // namespace hw::app
