#pragma once
// Runs rsvg-convert for each SVG source, a few at a time. The program is started
// with an argument vector (posix_spawnp), never through a shell, so file names are
// passed through untouched whatever characters they hold.

#include <string>
#include <vector>

namespace atlaspack {

struct RasterJob {
    std::string svgPath;
    std::string pngPath;
    double zoom = 1;
};

/// Rasterizes every job; returns false and fills `error` (naming the SVG) when
/// rsvg-convert cannot be started or reports a failure.
bool RasterizeAll(const std::string& rsvgProgram, const std::vector<RasterJob>& jobs, int parallel,
                  std::string& error);

}  // namespace atlaspack
