#include "engine/render/Renderer.h"

#include <SDL.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/TextRenderer.h"
#include "engine/render/Texture.h"

namespace hw {
namespace {

SDL_Color ToSdl(Color c) {
    auto to8 = [](float v) { return static_cast<Uint8>(Clamp01(v) * 255.0f + 0.5f); };
    return {to8(c.r), to8(c.g), to8(c.b), to8(c.a)};
}

float Wrap01(float v) {
    float f = v - std::floor(v);
    return f >= 1.0f ? 0.0f : f;
}

}  // namespace

Renderer::Renderer(SDL_Renderer* renderer, TextRenderer* text) : renderer_(renderer), text_(text) {
    vertices_.reserve(4096);
    indices_.reserve(8192);
}

Renderer::~Renderer() = default;

void Renderer::Bind(SDL_Texture* texture) {
    if (texture != bound_) Flush();
    bound_ = texture;
}

void Renderer::Flush() {
    if (indices_.empty()) {
        vertices_.clear();
        return;
    }
    if (renderer_ &&
        SDL_RenderGeometry(renderer_, bound_, vertices_.data(), static_cast<int>(vertices_.size()),
                           indices_.data(), static_cast<int>(indices_.size())) != 0) {
        // One line per frame at most would still flood; this only fails on a lost device.
        HW_ERROR_ONCE("render: SDL_RenderGeometry failed: {}", SDL_GetError());
    }
    stats_.geometryCalls++;
    stats_.vertices += static_cast<uint32_t>(vertices_.size());
    vertices_.clear();
    indices_.clear();
}

void Renderer::Draw(DrawList& list, const Mat2D& listToPixels) {
    list.Sort();
    for (size_t k = 0; k < list.Size(); ++k) {
        const DrawCommand& c = list.Sorted(k);
        Mat2D m = listToPixels * c.transform;
        switch (c.kind) {
            case DrawKind::Quad:
                EmitQuad(c, m);
                break;
            case DrawKind::Mesh:
                EmitMesh(list, c, m);
                break;
            case DrawKind::Text:
                EmitText(list, c, m);
                break;
        }
        stats_.commands++;
    }
    Flush();
    bound_ = nullptr;
}

void Renderer::AddRect(const Mat2D& m, Vec2 p0, Vec2 p1, Vec2 uv0, Vec2 uv1, Color color) {
    // p0/uv0: the corner shown at the image's top-left, p1/uv1 the opposite one.
    SDL_Color col = ToSdl(color);
    int base = static_cast<int>(vertices_.size());
    auto push = [&](Vec2 p, Vec2 uv) {
        Vec2 s = m.Apply(p);
        vertices_.push_back(SDL_Vertex{{s.x, s.y}, col, {uv.x, uv.y}});
    };
    push({p0.x, p0.y}, {uv0.x, uv0.y});
    push({p1.x, p0.y}, {uv1.x, uv0.y});
    push({p1.x, p1.y}, {uv1.x, uv1.y});
    push({p0.x, p1.y}, {uv0.x, uv1.y});
    for (int i : {0, 1, 2, 0, 2, 3}) indices_.push_back(base + i);
}

void Renderer::EmitQuad(const DrawCommand& c, const Mat2D& m) {
    const Texture* tex = c.texture;
    Bind(tex ? tex->Native() : nullptr);
    const float up = c.yUp ? 1.0f : -1.0f;
    const float x0 = -c.pivot.x * c.size.x, x1 = x0 + c.size.x;
    const float yBottom = -up * c.pivot.y * c.size.y, yTop = yBottom + up * c.size.y;

    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    if (tex && tex->Width() > 0 && tex->Height() > 0) {
        u0 = c.src.x / tex->Width();
        v0 = c.src.y / tex->Height();
        u1 = (c.src.x + c.src.w) / tex->Width();
        v1 = (c.src.y + c.src.h) / tex->Height();
    }
    if (c.flipX) std::swap(u0, u1);

    // Texture addressing clamps, so a wrapping offset is drawn as up to four pieces:
    // the image shifted by the offset, the part pushed out re-entering on the far side.
    const float ou = Wrap01(c.uvOffset.x), ov = Wrap01(c.uvOffset.y);
    struct Piece {
        float s0, s1, t0, t1;  // quad fraction range -> texture fraction range
    };
    Piece px[2] = {{0, 1, ou, 1}, {1 - ou, 1, 0, ou}};
    Piece py[2] = {{0, 1, ov, 1}, {1 - ov, 1, 0, ov}};
    if (ou > 0) px[0].s1 = 1 - ou;
    if (ov > 0) py[0].s1 = 1 - ov;
    const int nx = ou > 0 ? 2 : 1, ny = ov > 0 ? 2 : 1;
    for (int iy = 0; iy < ny; ++iy) {
        for (int ix = 0; ix < nx; ++ix) {
            const Piece& a = px[ix];
            const Piece& b = py[iy];
            Vec2 p0{Lerp(x0, x1, a.s0), Lerp(yTop, yBottom, b.s0)};
            Vec2 p1{Lerp(x0, x1, a.s1), Lerp(yTop, yBottom, b.s1)};
            Vec2 uv0{Lerp(u0, u1, a.t0), Lerp(v0, v1, b.t0)};
            Vec2 uv1{Lerp(u0, u1, a.t1), Lerp(v0, v1, b.t1)};
            AddRect(m, p0, p1, uv0, uv1, c.color);
        }
    }
}

void Renderer::EmitMesh(const DrawList& list, const DrawCommand& c, const Mat2D& m) {
    Bind(c.texture ? c.texture->Native() : nullptr);
    const auto& srcV = list.Vertices();
    const auto& srcI = list.Indices();
    int base = static_cast<int>(vertices_.size());
    for (uint32_t i = 0; i < c.vertexCount; ++i) {
        const MeshVertex& v = srcV[c.firstVertex + i];
        Vec2 s = m.Apply(v.position);
        vertices_.push_back(SDL_Vertex{{s.x, s.y}, ToSdl(v.color * c.color), {v.uv.x, v.uv.y}});
    }
    for (uint32_t i = 0; i < c.indexCount; ++i)
        indices_.push_back(base + static_cast<int>(srcI[c.firstIndex + i] - c.firstVertex));
}

void Renderer::EmitText(const DrawList& list, const DrawCommand& c, const Mat2D& m) {
    if (!text_) return;
    // Rasterise at the size the text covers on screen, so it stays sharp whatever
    // the camera or scale; the label is then drawn at 1 texel per pixel.
    const float pxPerUnit = std::sqrt(std::fabs(m.Determinant()));
    if (!(pxPerUnit > 1e-6f)) return;
    const int pixelSize = static_cast<int>(std::lround(c.text.size * pxPerUnit));
    if (pixelSize < TextRenderer::kMinPixelSize) return;
    TextRenderer::Label label = text_->Get(c.text.font, pixelSize, list.Text(c), c.text.hAlign);
    if (!label.texture) return;
    Bind(label.texture);
    const float up = c.yUp ? 1.0f : -1.0f;
    // Scale the label to the requested size (the rasterised size is rounded).
    const float unitsPerTexel = c.text.size / pixelSize;
    const float w = label.width * unitsPerTexel, h = label.height * unitsPerTexel;
    const float x0 = c.text.hAlign == HAlign::Left     ? 0
                     : c.text.hAlign == HAlign::Center ? -w * 0.5f
                                                       : -w;
    // Offsets of the top edge from the anchor along "up".
    const float top = c.text.vAlign == VAlign::Top      ? 0
                      : c.text.vAlign == VAlign::Middle ? h * 0.5f
                                                        : h;
    Vec2 p0{x0, up * top}, p1{x0 + w, up * (top - h)};
    AddRect(m, p0, p1, {0, 0}, {1, 1}, c.color);
}

}  // namespace hw
