#pragma once
// The commands of one frame for one space (the world, or the UI in pixels). Callers
// add quads, meshes, polylines and text in any order; the renderer sorts them by
// (layer, order, submission) and draws. Clear() keeps every buffer's capacity, so
// rebuilding the list each frame allocates nothing once it has reached its size.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/DrawTypes.h"
#include "engine/render/MeshVertex.h"
#include "engine/render/PolylineBuilder.h"
#include "engine/render/Sprite.h"

namespace hw {

class Texture;
class TextureAtlas;

enum class DrawKind : uint8_t { Quad, Mesh, Text };

struct DrawCommand {
    DrawKind kind = DrawKind::Quad;
    const Texture* texture = nullptr;  // null: flat colour
    Mat2D transform;                   // local -> list space
    Color color = Color::White();
    // Quad: source pixels, size in local units, pivot from the bottom-left (fractions),
    // wrapping texture offset (fractions of the source), mirrored horizontally.
    Rect src;
    Vec2 size;
    Vec2 pivot{0.5f, 0.5f};
    Vec2 uvOffset;
    bool flipX = false;
    bool yUp = true;  // local "up" of the picture or text is +y (else -y)
    // Mesh: ranges in the list's vertex and index pools.
    uint32_t firstVertex = 0, vertexCount = 0, firstIndex = 0, indexCount = 0;
    // Text: range in the list's text pool.
    uint32_t textOffset = 0, textLength = 0;
    TextStyle text;
};

class DrawList {
  public:
    /// `yUp`: true for world lists (local "up" is +y), false for pixel lists (y down).
    explicit DrawList(bool yUp = true) : yUp_(yUp), localYUp_(yUp) {}

    void Clear();
    /// Orientation of the local space of the commands added from now on (until
    /// Clear): lets y-up content (a skeleton in the UI) go into a pixel list through a
    /// transform that flips y, and still show upright.
    void SetLocalYUp(bool yUp) { localYUp_ = yUp; }
    void Reserve(size_t commands, size_t vertices, size_t indices);

    /// A textured (or, with a null texture, flat) rectangle of `size` local units,
    /// placed by `pivot` at the origin of `transform`.
    void AddQuad(const Texture* texture, const Rect& src, const Mat2D& transform, Vec2 size,
                 Vec2 pivot, Color color, SortKey key, Vec2 uvOffset = {}, bool flipX = false);
    void AddSprite(const Sprite& sprite, const Mat2D& transform, Vec2 size, Color color,
                   SortKey key, bool flipX = false, Vec2 uvOffset = {});
    /// A quad of a named atlas region (the form skeletons and particles hand over),
    /// placed by the region's pivot, or by `pivot` in the second form.
    /// An unknown region draws nothing and is logged once per name.
    void AddRegion(const TextureAtlas& atlas, std::string_view region, const Mat2D& transform,
                   float width, float height, Color color, SortKey key);
    void AddRegion(const TextureAtlas& atlas, std::string_view region, const Mat2D& transform,
                   float width, float height, Vec2 pivot, Color color, SortKey key);
    /// Triangles with their own vertices (copied) and indices into them.
    void AddMesh(const Texture* texture, std::span<const MeshVertex> vertices,
                 std::span<const uint32_t> indices, const Mat2D& transform, SortKey key);
    /// A polyline in list space (see PolylineBuilder).
    void AddPolyline(std::span<const Vec2> points, const PolylineStyle& style, SortKey key);
    void AddPolyline(std::span<const Vec3> points, const PolylineStyle& style, SortKey key);
    /// A text anchored at the origin of `transform`, aligned by the style.
    void AddText(std::string_view text, const TextStyle& style, const Mat2D& transform,
                 SortKey key);

    /// Orders the commands for drawing (stable by submission).
    void Sort();
    size_t Size() const { return commands_.size(); }
    /// The k-th command in drawing order (after Sort).
    const DrawCommand& Sorted(size_t k) const { return commands_[keys_[k] & 0xffffffffu]; }
    const DrawCommand& operator[](size_t i) const { return commands_[i]; }

    bool YUp() const { return yUp_; }
    const std::vector<MeshVertex>& Vertices() const { return vertices_; }
    const std::vector<uint32_t>& Indices() const { return indices_; }
    std::string_view Text(const DrawCommand& c) const {
        return std::string_view(text_).substr(c.textOffset, c.textLength);
    }

  private:
    void PushKey(SortKey key);
    void AddMeshCommand(uint32_t firstVertex, uint32_t firstIndex, SortKey key);

    bool yUp_;
    bool localYUp_;
    std::vector<DrawCommand> commands_;
    std::vector<uint64_t> keys_;
    std::vector<MeshVertex> vertices_;
    std::vector<uint32_t> indices_;
    std::string text_;
    PolylineBuilder polyline_;
};

}  // namespace hw
