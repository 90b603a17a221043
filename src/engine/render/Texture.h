#pragma once
// A GPU (or software-renderer) texture owned by value. Loading never fails from the
// caller's point of view: a missing or unreadable image becomes a magenta/black
// checker so the fault is visible on screen, with one log line naming the file.

#include <string>

#include "engine/core/Math.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

namespace hw {

class Texture {
  public:
    Texture() = default;
    ~Texture();
    Texture(Texture&& other) noexcept;
    Texture& operator=(Texture&& other) noexcept;
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    /// Loads an image file (PNG and whatever SDL_image reads) for `renderer`.
    static Texture Load(SDL_Renderer* renderer, const std::string& path);
    /// Uploads a surface; the surface stays owned by the caller. `what` names it in logs.
    static Texture FromSurface(SDL_Renderer* renderer, SDL_Surface* surface,
                               const std::string& what);
    /// An 8x8-cell magenta/black checker, 64x64 pixels.
    static Texture Placeholder(SDL_Renderer* renderer);
    /// A texture of one colour (handy for tests and flat panels).
    static Texture Solid(SDL_Renderer* renderer, int width, int height, Color color);

    SDL_Texture* Native() const { return texture_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    bool IsPlaceholder() const { return placeholder_; }

  private:
    void Release();
    SDL_Texture* texture_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    bool placeholder_ = false;
};

}  // namespace hw
