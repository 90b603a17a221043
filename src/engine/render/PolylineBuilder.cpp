#include "engine/render/PolylineBuilder.h"

#include <algorithm>
#include <cmath>

namespace hw {
namespace {

constexpr float kMinSegment = 1e-6f;

Vec2 LeftNormal(Vec2 dir) {
    return {-dir.y, dir.x};
}

Vec2 Rotate(Vec2 v, float radians) {
    float c = std::cos(radians), s = std::sin(radians);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

uint32_t Push(std::vector<MeshVertex>& vertices, Vec2 p, Color c) {
    vertices.push_back({p, c, {}});
    return static_cast<uint32_t>(vertices.size() - 1);
}

void Tri(std::vector<uint32_t>& indices, uint32_t a, uint32_t b, uint32_t c) {
    indices.push_back(a);
    indices.push_back(b);
    indices.push_back(c);
}

// Fan of triangles around `center` from `from` (an existing vertex) sweeping
// `sweep` radians counter-clockwise to `to` (an existing vertex).
void Fan(std::vector<MeshVertex>& vertices, std::vector<uint32_t>& indices, Vec2 center,
         Color color, Vec2 startOffset, float sweep, uint32_t from, uint32_t to, int steps) {
    uint32_t c = Push(vertices, center, color);
    uint32_t prev = from;
    for (int k = 1; k < steps; ++k) {
        uint32_t v = Push(vertices, center + Rotate(startOffset, sweep * k / steps), color);
        Tri(indices, c, prev, v);
        prev = v;
    }
    Tri(indices, c, prev, to);
}

}  // namespace

void PolylineBuilder::Build(std::span<const Vec2> points, const PolylineStyle& style,
                            std::vector<MeshVertex>& vertices, std::vector<uint32_t>& indices) {
    points_.clear();
    for (Vec2 p : points) {
        if (points_.empty() || (p - points_.back()).SqrLength() > kMinSegment * kMinSegment)
            points_.push_back(p);
    }
    BuildFiltered(style, vertices, indices);
}

void PolylineBuilder::Build(std::span<const Vec3> points, const PolylineStyle& style,
                            std::vector<MeshVertex>& vertices, std::vector<uint32_t>& indices) {
    points_.clear();
    for (const Vec3& p3 : points) {
        Vec2 p = p3.xy();
        if (points_.empty() || (p - points_.back()).SqrLength() > kMinSegment * kMinSegment)
            points_.push_back(p);
    }
    BuildFiltered(style, vertices, indices);
}

void PolylineBuilder::BuildFiltered(const PolylineStyle& style, std::vector<MeshVertex>& vertices,
                                    std::vector<uint32_t>& indices) {
    const size_t n = points_.size();
    if (n == 0) return;
    const int steps = std::max(2, style.capSegments);

    if (n == 1) {
        // A press without movement still shows where the line begins.
        float hw = std::fabs(style.startWidth) * 0.5f;
        uint32_t first = Push(vertices, points_[0] + Vec2{hw, 0}, style.startColor);
        Fan(vertices, indices, points_[0], style.startColor, {hw, 0}, 2.0f * kPi, first, first,
            2 * steps);
        return;
    }

    arc_.resize(n);
    arc_[0] = 0;
    for (size_t i = 1; i < n; ++i)
        arc_[i] = arc_[i - 1] + Vec2::Distance(points_[i - 1], points_[i]);
    const float total = arc_[n - 1];  // > 0: consecutive points differ

    // Each point leaves an incoming (left, right) pair for the segment before it and
    // an outgoing pair for the segment after it; they differ only at round joins.
    uint32_t outL = 0, outR = 0;
    for (size_t i = 0; i < n; ++i) {
        const float t = arc_[i] / total;
        const float hw = std::fabs(Lerp(style.startWidth, style.endWidth, t)) * 0.5f;
        const Color col = Color::Lerp(style.startColor, style.endColor, t);
        const Vec2 p = points_[i];
        const Vec2 dPrev = i > 0 ? (p - points_[i - 1]).Normalized() : Vec2{};
        const Vec2 dNext = i + 1 < n ? (points_[i + 1] - p).Normalized() : Vec2{};

        uint32_t inL, inR;
        if (i == 0 || i + 1 == n) {
            Vec2 d = i == 0 ? dNext : dPrev;
            Vec2 nrm = LeftNormal(d) * hw;
            inL = outL = Push(vertices, p + nrm, col);
            inR = outR = Push(vertices, p - nrm, col);
            // Round cap: half circle from the left edge over the line's far side.
            if (i == 0)
                Fan(vertices, indices, p, col, nrm, kPi, inL, inR, steps);
            else
                Fan(vertices, indices, p, col, -nrm, kPi, inR, inL, steps);
        } else {
            Vec2 nPrev = LeftNormal(dPrev), nNext = LeftNormal(dNext);
            Vec2 sum = nPrev + nNext;
            float sumLen = sum.Length();
            Vec2 m = sumLen > 1e-6f ? sum / sumLen : Vec2{};
            float cosHalf = Vec2::Dot(m, nPrev);
            if (cosHalf > 1.0f / style.mitreLimit) {
                Vec2 off = m * (hw / cosHalf);
                inL = outL = Push(vertices, p + off, col);
                inR = outR = Push(vertices, p - off, col);
            } else {
                // Sharp turn: inner corner at the limited mitre, outer corner rounded.
                float cross = Vec2::Cross(dPrev, dNext);
                float outer = cross > 0 ? -1.0f : 1.0f;  // left turn: outer side is the right
                float innerLen =
                    cosHalf > 1e-3f ? std::min(hw / cosHalf, hw * style.mitreLimit) : 0;
                uint32_t inner = Push(vertices, p - m * (outer * innerLen), col);
                Vec2 a = nPrev * (outer * hw), b = nNext * (outer * hw);
                uint32_t va = Push(vertices, p + a, col);
                uint32_t vb = Push(vertices, p + b, col);
                Tri(indices, inner, va, vb);
                float sweep = std::atan2(Vec2::Cross(a, b), Vec2::Dot(a, b));
                // A full reversal has no shortest side: go round the tip of the line.
                if (sumLen <= 1e-6f) sweep = outer > 0 ? -kPi : kPi;
                int joinSteps =
                    std::max(1, static_cast<int>(std::ceil(std::fabs(sweep) / kPi * steps)));
                // The triangle covers up to the chord; a fan from `va` adds the circular
                // segment beyond it, so translucent lines show no darker overlap.
                uint32_t prev = vb;
                if (joinSteps >= 2) prev = Push(vertices, p + Rotate(a, sweep / joinSteps), col);
                for (int k = 2; k <= joinSteps; ++k) {
                    uint32_t v = k == joinSteps
                                     ? vb
                                     : Push(vertices, p + Rotate(a, sweep * k / joinSteps), col);
                    Tri(indices, va, prev, v);
                    prev = v;
                }
                if (outer > 0) {
                    inL = va;
                    outL = vb;
                    inR = outR = inner;
                } else {
                    inR = va;
                    outR = vb;
                    inL = outL = inner;
                }
            }
        }
        if (i > 0) {
            // Quad from the previous point's outgoing pair to this point's incoming pair.
            Tri(indices, prevOutL_, prevOutR_, inR);
            Tri(indices, prevOutL_, inR, inL);
        }
        prevOutL_ = outL;
        prevOutR_ = outR;
    }
}

}  // namespace hw
