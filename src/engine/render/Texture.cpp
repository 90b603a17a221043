/*
 * Owns SDL textures by value and creates them from image files, surfaces, a solid colour or a
 * checker pattern. Each of these paths ends in FromSurface(), which does the upload and records
 * the size, while the surface stays with whoever made it. Load() falls back to Placeholder() when
 * reading, decoding or uploading fails. Without a renderer no upload is possible, so even the
 * fallback then holds a null texture, and callers of Native() have to allow for that.
 */
#include "engine/render/Texture.h"

#include <SDL.h>
#include <SDL_image.h>
#include <spdlog/spdlog.h>

#include <utility>
#include <vector>

#include "engine/io/TextFile.h"

namespace hw {

Texture::~Texture() {
    Release();
}

// Taking the pointer and leaving null behind keeps a single owner; otherwise both destructors
// would destroy the same SDL texture.
Texture::Texture(Texture&& other) noexcept
    : texture_(std::exchange(other.texture_, nullptr)),
      width_(other.width_),
      height_(other.height_),
      placeholder_(other.placeholder_) {}

Texture& Texture::operator=(Texture&& other) noexcept {
    // Without this check, moving a texture onto itself would release the very texture it is about
    // to take.
    if (this != &other) {
        Release();
        texture_ = std::exchange(other.texture_, nullptr);
        width_ = other.width_;
        height_ = other.height_;
        placeholder_ = other.placeholder_;
    }
    return *this;
}

void Texture::Release() {
    if (texture_) SDL_DestroyTexture(texture_);
    texture_ = nullptr;
}

Texture Texture::FromSurface(SDL_Renderer* renderer, SDL_Surface* surface,
                             const std::string& what) {
    Texture t;
    if (!renderer || !surface) return t;
    t.texture_ = SDL_CreateTextureFromSurface(renderer, surface);
    if (!t.texture_) {
        spdlog::error("texture '{}': SDL_CreateTextureFromSurface failed: {}", what,
                      SDL_GetError());
        // The size is still 0x0 here, so a failed upload is seen as a null Native() with no
        // extent.
        return t;
    }
    t.width_ = surface->w;
    t.height_ = surface->h;
    // Blending makes the alpha channel count when drawing. If it cannot be set, the texture is
    // still usable, so this is only a warning.
    if (SDL_SetTextureBlendMode(t.texture_, SDL_BLENDMODE_BLEND) != 0)
        spdlog::warn("texture '{}': SDL_SetTextureBlendMode failed: {}", what, SDL_GetError());
    return t;
}

Texture Texture::Load(SDL_Renderer* renderer, const std::string& path) {
    // Read through the common reader (regular files under its cap only), decoded from memory.
    std::vector<uint8_t> bytes;
    std::string error;
    if (!ReadTextFile(path, bytes, error)) {
        spdlog::error("texture '{}': {}; using a placeholder", path, error);
        return Placeholder(renderer);
    }
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    // The 1 hands `rw` to SDL_image, which closes it whether or not decoding succeeds. `rw` only
    // points into `bytes`, so the buffer must live until decoding is done.
    SDL_Surface* surface = rw != nullptr ? IMG_Load_RW(rw, 1) : nullptr;
    if (!surface) {
        spdlog::error("texture '{}': cannot load ({}); using a placeholder", path, IMG_GetError());
        return Placeholder(renderer);
    }
    Texture t = FromSurface(renderer, surface, path);
    SDL_FreeSurface(surface);
    if (!t.texture_) return Placeholder(renderer);
    return t;
}

Texture Texture::Placeholder(SDL_Renderer* renderer) {
    constexpr int kSize = 64, kCell = 8;
    Texture t;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        spdlog::error("placeholder texture: SDL_CreateRGBSurfaceWithFormat failed: {}",
                      SDL_GetError());
        return t;
    }
    Uint32 magenta = SDL_MapRGBA(s->format, 255, 0, 255, 255);
    Uint32 black = SDL_MapRGBA(s->format, 0, 0, 0, 255);
    for (int y = 0; y < kSize; ++y) {
        // Rows are `pitch` bytes apart, which may be more than 64 * 4 = 256, so the step is made
        // on a byte pointer.
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
        // Cell indices are added and the parity picks the colour: (8, 0) gives 1 + 0, odd, black;
        // (8, 8) gives 1 + 1, even, magenta.
        for (int x = 0; x < kSize; ++x) row[x] = ((x / kCell + y / kCell) % 2) ? black : magenta;
    }
    t = FromSurface(renderer, s, "placeholder");
    SDL_FreeSurface(s);
    // Set after the assignment above, which overwrites the flag along with everything else.
    t.placeholder_ = true;
    return t;
}

Texture Texture::Solid(SDL_Renderer* renderer, int width, int height, Color color) {
    Texture t;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        spdlog::error("solid texture: SDL_CreateRGBSurfaceWithFormat failed: {}", SDL_GetError());
        return t;
    }
    // Adding 0.5 rounds to nearest instead of truncating: 0.5 becomes 127.5 + 0.5 = 128. Clamping
    // first keeps the cast within a byte.
    auto to8 = [](float v) { return static_cast<Uint8>(Clamp01(v) * 255.0f + 0.5f); };
    Uint32 pixel = SDL_MapRGBA(s->format, to8(color.r), to8(color.g), to8(color.b), to8(color.a));
    if (SDL_FillRect(s, nullptr, pixel) != 0)
        spdlog::error("solid texture: SDL_FillRect failed: {}", SDL_GetError());
    t = FromSurface(renderer, s, "solid");
    SDL_FreeSurface(s);
    return t;
}

}  // namespace hw
