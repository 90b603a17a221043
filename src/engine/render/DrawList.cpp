/*
 * Collects draw commands in submission order and sorts a parallel list of 64-bit keys instead of
 * the commands themselves. Each added command gets one key, while mesh geometry and text bytes go
 * into shared pools that commands address by offset, so a pool that grows and reallocates leaves
 * no command with a dangling pointer. The order of calls is Clear, the Add methods, Sort, then
 * reading through Sorted.
 */
#include "engine/render/DrawList.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <set>

#include "engine/core/Log.h"
#include "engine/render/TextureAtlas.h"

namespace hw {
namespace {

// Shifts the signed range to 0..65535 so negative layers and orders compare below positive ones as
// unsigned bits: -1 becomes 32767, 0 becomes 32768.
uint64_t Biased16(int v) {
    return static_cast<uint64_t>(std::clamp(v, -32768, 32767) + 32768);
}

}  // namespace

void DrawList::Clear() {
    commands_.clear();
    keys_.clear();
    vertices_.clear();
    indices_.clear();
    text_.clear();
    localYUp_ = yUp_;
}

void DrawList::Reserve(size_t commands, size_t vertices, size_t indices) {
    commands_.reserve(commands);
    keys_.reserve(commands);
    vertices_.reserve(vertices);
    indices_.reserve(indices);
}

// Must follow the append of its command, since the index is taken from the last element.
void DrawList::PushKey(SortKey key) {
    // layer | order | submission index: one integer compare gives the stable order
    // without std::stable_sort's temporary buffer.
    uint64_t seq = commands_.size() - 1;
    // Layer 0, order 1, third command gives 0x8000800100000002; Sorted masks the low 32 bits to
    // get index 2 back.
    keys_.push_back(Biased16(key.layer) << 48 | Biased16(key.order) << 32 | seq);
}

void DrawList::AddQuad(const Texture* texture, const Rect& src, const Mat2D& transform, Vec2 size,
                       Vec2 pivot, Color color, SortKey key, Vec2 uvOffset, bool flipX) {
    DrawCommand& c = commands_.emplace_back();
    c.kind = DrawKind::Quad;
    c.texture = texture;
    c.src = src;
    c.transform = transform;
    c.size = size;
    c.pivot = pivot;
    c.color = color;
    c.uvOffset = uvOffset;
    c.flipX = flipX;
    c.yUp = localYUp_;
    PushKey(key);
}

void DrawList::AddSprite(const Sprite& sprite, const Mat2D& transform, Vec2 size, Color color,
                         SortKey key, bool flipX, Vec2 uvOffset) {
    if (!sprite.Valid()) return;
    AddQuad(sprite.texture, sprite.src, transform, size, sprite.pivot, color, key, uvOffset, flipX);
}

namespace {

// Reported once per name: regions are drawn every frame for every attachment.
void ReportMissingRegion(std::string_view region) {
    // std::less<> lets find compare the string_view directly, so a std::string is built only for
    // the first report of a name.
    static std::set<std::string, std::less<>> reported;
    if (reported.find(region) != reported.end()) return;
    reported.emplace(region);
    spdlog::warn("draw list: atlas has no region '{}'", region);
}

}  // namespace

void DrawList::AddRegion(const TextureAtlas& atlas, std::string_view region, const Mat2D& transform,
                         float width, float height, Color color, SortKey key) {
    Sprite s = atlas.GetSprite(region);
    if (!s.Valid()) return ReportMissingRegion(region);
    AddQuad(s.texture, s.src, transform, {width, height}, s.pivot, color, key);
}

void DrawList::AddRegion(const TextureAtlas& atlas, std::string_view region, const Mat2D& transform,
                         float width, float height, Vec2 pivot, Color color, SortKey key) {
    Sprite s = atlas.GetSprite(region);
    if (!s.Valid()) return ReportMissingRegion(region);
    AddQuad(s.texture, s.src, transform, {width, height}, pivot, color, key);
}

// Counts come from how far the pools grew past the given starts, so the geometry has to be
// appended first: start 100 with 104 vertices now gives 4.
void DrawList::AddMeshCommand(uint32_t firstVertex, uint32_t firstIndex, SortKey key) {
    DrawCommand& c = commands_.emplace_back();
    c.kind = DrawKind::Mesh;
    c.firstVertex = firstVertex;
    c.vertexCount = static_cast<uint32_t>(vertices_.size()) - firstVertex;
    c.firstIndex = firstIndex;
    c.indexCount = static_cast<uint32_t>(indices_.size()) - firstIndex;
    PushKey(key);
}

void DrawList::AddMesh(const Texture* texture, std::span<const MeshVertex> vertices,
                       std::span<const uint32_t> indices, const Mat2D& transform, SortKey key) {
    for (uint32_t i : indices) {
        // An index past the vertices would make the rasteriser read out of bounds.
        if (!HW_ASSERT(i < vertices.size(), "mesh index out of range; mesh dropped")) return;
    }
    if (vertices.empty() || indices.empty()) return;
    auto firstVertex = static_cast<uint32_t>(vertices_.size());
    auto firstIndex = static_cast<uint32_t>(indices_.size());
    vertices_.insert(vertices_.end(), vertices.begin(), vertices.end());
    // Rebased from the mesh's own numbering to the shared pool: index 2 of a mesh starting at
    // vertex 100 is stored as 102.
    for (uint32_t i : indices) indices_.push_back(firstVertex + i);
    AddMeshCommand(firstVertex, firstIndex, key);
    DrawCommand& c = commands_.back();
    c.texture = texture;
    c.transform = transform;
}

void DrawList::AddPolyline(std::span<const Vec2> points, const PolylineStyle& style, SortKey key) {
    auto firstVertex = static_cast<uint32_t>(vertices_.size());
    auto firstIndex = static_cast<uint32_t>(indices_.size());
    polyline_.Build(points, style, vertices_, indices_);
    // No points add no indices, so no empty command is left. Texture and transform keep their
    // defaults because the builder's vertices are already coloured and in list space.
    if (indices_.size() == firstIndex) return;
    AddMeshCommand(firstVertex, firstIndex, key);
}

void DrawList::AddPolyline(std::span<const Vec3> points, const PolylineStyle& style, SortKey key) {
    auto firstVertex = static_cast<uint32_t>(vertices_.size());
    auto firstIndex = static_cast<uint32_t>(indices_.size());
    polyline_.Build(points, style, vertices_, indices_);
    if (indices_.size() == firstIndex) return;
    AddMeshCommand(firstVertex, firstIndex, key);
}

void DrawList::AddText(std::string_view text, const TextStyle& style, const Mat2D& transform,
                       SortKey key) {
    if (text.empty()) return;
    DrawCommand& c = commands_.emplace_back();
    c.kind = DrawKind::Text;
    c.transform = transform;
    c.color = style.color;
    c.text = style;
    c.yUp = localYUp_;
    // Taken before the append, so it marks where this text starts; offset and length count bytes,
    // not characters.
    c.textOffset = static_cast<uint32_t>(text_.size());
    c.textLength = static_cast<uint32_t>(text.size());
    text_.append(text);
    PushKey(key);
}

void DrawList::Sort() {
    // The submission index makes each key unique, so the unstable std::sort still has one possible
    // result.
    std::sort(keys_.begin(), keys_.end());
}

}  // namespace hw
