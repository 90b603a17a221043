#pragma once
// Helpers for running the whole application in-process: a private temporary folder, PNG and
// WAV readers, and a copy of the showcase assets that a test may break.

#include <SDL.h>
#include <SDL_image.h>
#include <sndfile.h>
#include <stdlib.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "support/ScopedTempDir.h"

namespace hw::test {

namespace fs = std::filesystem;

struct Rgba {
    int r = 0, g = 0, b = 0, a = 0;
};

/// A decoded PNG (RGBA), or nothing when the file cannot be read.
class Png {
  public:
    static std::optional<Png> Read(const fs::path& file) {
        SDL_Surface* raw = IMG_Load(file.string().c_str());
        if (raw == nullptr) return std::nullopt;
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(raw);
        if (rgba == nullptr) return std::nullopt;
        Png png;
        png.width = rgba->w;
        png.height = rgba->h;
        png.pixels.resize(size_t(rgba->w) * rgba->h * 4);
        for (int y = 0; y < rgba->h; ++y)
            std::memcpy(&png.pixels[size_t(y) * rgba->w * 4],
                        static_cast<uint8_t*>(rgba->pixels) + y * rgba->pitch, size_t(rgba->w) * 4);
        SDL_FreeSurface(rgba);
        return png;
    }
    Rgba At(int x, int y) const {
        const auto* p = reinterpret_cast<const uint8_t*>(&pixels[(size_t(y) * width + x) * 4]);
        return {p[0], p[1], p[2], p[3]};
    }
    int width = 0, height = 0;
    std::string pixels;
};

inline bool Near(Rgba a, Rgba b, int tolerance = 6) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

struct WavInfo {
    int64_t frames = 0;
    int rate = 0;
    int channels = 0;
};

inline std::optional<WavInfo> ReadWavInfo(const fs::path& file) {
    SF_INFO info{};
    SNDFILE* f = sf_open(file.string().c_str(), SFM_READ, &info);
    if (f == nullptr) return std::nullopt;
    sf_close(f);
    return WavInfo{info.frames, info.samplerate, info.channels};
}

inline void WriteText(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

/// Copies the showcase's assets into `root/showcase`, so a test can replace one of them.
inline void CopyShowcase(const fs::path& root) {
    fs::create_directories(root);
    fs::copy(fs::path(HW_ASSETS_DIR) / "showcase", root / "showcase", fs::copy_options::recursive);
}

}  // namespace hw::test
