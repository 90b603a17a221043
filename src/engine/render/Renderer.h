#pragma once
// Executes draw lists through SDL_RenderGeometry. Consecutive commands with the
// same texture go out as one call; scratch buffers are reused between frames.

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/DrawList.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Vertex;

namespace hw {

class TextRenderer;

struct RenderStats {
    uint32_t geometryCalls = 0;
    uint32_t vertices = 0;
    uint32_t commands = 0;
};

class Renderer {
  public:
    /// `text` may be null: text commands are then skipped.
    Renderer(SDL_Renderer* renderer, TextRenderer* text);
    ~Renderer();

    /// Sorts `list` and draws it; `listToPixels` maps the list's space to drawing
    /// pixels (a camera's WorldToScreenMatrix, or identity for a pixel list).
    void Draw(DrawList& list, const Mat2D& listToPixels);

    const RenderStats& Stats() const { return stats_; }
    void ResetStats() { stats_ = {}; }

  private:
    void EmitQuad(const DrawCommand& c, const Mat2D& m);
    void EmitMesh(const DrawList& list, const DrawCommand& c, const Mat2D& m);
    void EmitText(const DrawList& list, const DrawCommand& c, const Mat2D& m);
    void AddRect(const Mat2D& m, Vec2 p0, Vec2 p1, Vec2 uv0, Vec2 uv1, Color color);
    void Bind(SDL_Texture* texture);
    void Flush();

    SDL_Renderer* renderer_;
    TextRenderer* text_;
    SDL_Texture* bound_ = nullptr;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    RenderStats stats_;
};

}  // namespace hw
