/*
 * Turns an outline into convex pieces in stages: drop unusable points, force counter-clockwise
 * order, cut off triangles until three vertices remain, then join pieces across shared edges. From
 * clipping on, pieces hold indices into one cleaned point list, so a shared edge is found by
 * comparing integers, and coordinates are copied out only at the end. The turn tests rely on
 * counter-clockwise order, so the reversal must come before clipping. One turn tolerance serves
 * cleaning, clipping and merging.
 */
#include "engine/physics/PolygonDecomposition.h"

#include <algorithm>
#include <cmath>

namespace hw {
namespace {

// Twice the signed area of triangle abc, positive for a left turn at b: (0,0), (1,0), (1,1) gives
// 1.
float Cross3(Vec2 a, Vec2 b, Vec2 c) {
    return Vec2::Cross(b - a, c - b);
}

// Removes repeated points and vertices whose turn is negligible, wrapping around, so that
// ear clipping never meets a zero-area triangle.
std::vector<Vec2> Clean(std::span<const Vec2> in, float lenEps, float crossEps) {
    std::vector<Vec2> pts;
    pts.reserve(in.size());
    for (Vec2 p : in) {
        // A NaN coordinate would make the comparisons below false and slip through them.
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) continue;
        if (!pts.empty() && (p - pts.back()).SqrLength() <= lenEps * lenEps) continue;
        pts.push_back(p);
    }
    // An outline may be closed by repeating its first point, and several trailing points may lie
    // that close, hence a loop.
    while (pts.size() > 1 && (pts.front() - pts.back()).SqrLength() <= lenEps * lenEps)
        pts.pop_back();
    bool changed = true;
    while (changed && pts.size() >= 3) {
        changed = false;
        for (size_t i = 0; i < pts.size() && pts.size() >= 3; ++i) {
            size_t n = pts.size();
            Vec2 a = pts[(i + n - 1) % n], b = pts[i], c = pts[(i + 1) % n];
            if (std::fabs(Cross3(a, b, c)) <= crossEps) {
                pts.erase(pts.begin() + static_cast<long>(i));
                changed = true;
                // Removing a vertex changes the turn at both its neighbours, so the scan starts
                // again from the first one.
                break;
            }
        }
    }
    return pts;
}

bool InTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
    // Inclusive of edges: a reflex vertex lying on the candidate ear's edge blocks it.
    return Vec2::Cross(b - a, p - a) >= 0 && Vec2::Cross(c - b, p - b) >= 0 &&
           Vec2::Cross(a - c, p - c) >= 0;
}

// Expects counter-clockwise order. Straight corners pass, since a merge may leave some where the
// diagonal ended.
bool IsConvex(const std::vector<int>& poly, const std::vector<Vec2>& pts, float crossEps) {
    size_t n = poly.size();
    for (size_t i = 0; i < n; ++i) {
        Vec2 a = pts[poly[(i + n - 1) % n]], b = pts[poly[i]], c = pts[poly[(i + 1) % n]];
        if (Cross3(a, b, c) < -crossEps) return false;
    }
    return true;
}

// Vertices on a straight line through a removed diagonal do not count towards the limit.
void DropStraight(std::vector<int>& poly, const std::vector<Vec2>& pts, float crossEps) {
    // After an erase the next vertex sits in slot i, so i advances only when nothing was removed.
    for (size_t i = 0; i < poly.size() && poly.size() > 3;) {
        size_t n = poly.size();
        Vec2 a = pts[poly[(i + n - 1) % n]], b = pts[poly[i]], c = pts[poly[(i + 1) % n]];
        if (std::fabs(Cross3(a, b, c)) <= crossEps)
            poly.erase(poly.begin() + static_cast<long>(i));
        else
            ++i;
    }
}

// Tries to merge b into a across a shared edge; returns the merged piece or empty.
std::vector<int> TryMerge(const std::vector<int>& a, const std::vector<int>& b,
                          const std::vector<Vec2>& pts, int maxVertices, float crossEps) {
    size_t na = a.size(), nb = b.size();
    for (size_t ia = 0; ia < na; ++ia) {
        int u = a[ia], v = a[(ia + 1) % na];
        for (size_t ib = 0; ib < nb; ++ib) {
            // Both pieces run counter-clockwise, so an edge they share is u to v in one and v to u
            // in the other.
            if (b[ib] != v || b[(ib + 1) % nb] != u) continue;
            std::vector<int> merged;
            merged.reserve(na + nb - 2);
            for (size_t k = 0; k < na; ++k) merged.push_back(a[(ia + 1 + k) % na]);  // v .. u
            // Starts at 2 because b's first two vertices from ib are v and u, already taken from
            // a. With a = {0,1,2} and b = {0,2,3}, u is 2 and v is 0, giving {0,1,2} and then 3.
            for (size_t k = 2; k < nb; ++k) merged.push_back(b[(ib + k) % nb]);
            if (!IsConvex(merged, pts, crossEps)) return {};
            DropStraight(merged, pts, crossEps);
            if (static_cast<int>(merged.size()) > maxVertices) return {};
            return merged;
        }
    }
    return {};
}

// True when two edges that do not share a vertex cross or touch.
bool SelfIntersects(const std::vector<Vec2>& pts) {
    size_t n = pts.size();
    auto orient = [](Vec2 a, Vec2 b, Vec2 c) {
        float v = Vec2::Cross(b - a, c - a);
        return (v > 0) - (v < 0);
    };
    for (size_t i = 0; i < n; ++i) {
        Vec2 a = pts[i], b = pts[(i + 1) % n];
        for (size_t j = i + 2; j < n; ++j) {
            if (i == 0 && j == n - 1) continue;  // neighbours through the wrap
            Vec2 c = pts[j], d = pts[(j + 1) % n];
            int o1 = orient(a, b, c), o2 = orient(a, b, d), o3 = orient(c, d, a),
                o4 = orient(c, d, b);
            // Signs may be 0, so touching counts too: c on the line through a and b with d to its
            // left gives 0 and 1, which differ.
            if (o1 != o2 && o3 != o4) return true;
        }
    }
    return false;
}

}  // namespace

// Sums the cross products of successive points, closing edge included. The unit square gives 0 + 1
// + 1 + 0 = 2, halved to 1; an empty outline gives 0.
float SignedArea(std::span<const Vec2> outline) {
    float area = 0;
    size_t n = outline.size();
    for (size_t i = 0; i < n; ++i) area += Vec2::Cross(outline[i], outline[(i + 1) % n]);
    return area * 0.5f;
}

std::vector<std::vector<Vec2>> DecomposeConvex(std::span<const Vec2> outline, int maxVertices,
                                               bool* complete) {
    if (complete) *complete = true;
    maxVertices = std::max(3, maxVertices);
    // Tolerances relative to the outline's extent so authored units do not matter.
    float extent = 0;
    for (Vec2 p : outline)
        if (std::isfinite(p.x) && std::isfinite(p.y))
            extent = std::max({extent, std::fabs(p.x), std::fabs(p.y)});
    // Lengths scale with the extent and areas with its square: an extent of 10 gives 1e-5 and
    // 1e-7. The floors keep both tolerances above zero for an outline very close to the origin.
    float lenEps = std::max(extent, 1e-3f) * 1e-6f;
    float crossEps = std::max(extent * extent, 1e-6f) * 1e-9f;

    std::vector<Vec2> pts = Clean(outline, lenEps, crossEps);
    // A collapsed outline yields no pieces while *complete stays true, so the flag alone does not
    // tell a caller that there is a shape.
    if (pts.size() < 3) return {};
    // A crossing only clears the flag; clipping still runs and returns what it can.
    if (complete && SelfIntersects(pts)) *complete = false;
    if (SignedArea(pts) < 0) std::reverse(pts.begin(), pts.end());

    // Ear clipping over the index ring.
    std::vector<int> ring(pts.size());
    for (size_t i = 0; i < ring.size(); ++i) ring[i] = static_cast<int>(i);
    std::vector<std::vector<int>> pieces;
    // Counts failed corners in a row; each clipped ear resets it, because the smaller ring may
    // offer new ears.
    size_t guard = 0;
    size_t i = 0;
    while (ring.size() > 3) {
        size_t n = ring.size();
        int ip = ring[(i + n - 1) % n], iv = ring[i % n], in = ring[(i + 1) % n];
        Vec2 a = pts[ip], b = pts[iv], c = pts[in];
        // An ear is a left turn whose triangle holds no other remaining vertex. Cutting a reflex
        // corner would add area outside the outline.
        bool ear = Cross3(a, b, c) > crossEps;
        for (size_t k = 0; ear && k < n; ++k) {
            int j = ring[k];
            if (j == ip || j == iv || j == in) continue;
            if (InTriangle(pts[j], a, b, c)) ear = false;
        }
        if (ear) {
            pieces.push_back({ip, iv, in});
            ring.erase(ring.begin() + static_cast<long>(i % n));
            guard = 0;
            if (i >= ring.size()) i = 0;
            continue;
        }
        i = (i + 1) % n;
        if (++guard > n) {  // no ear left: the outline crosses itself
            if (complete) *complete = false;
            // Emptying the ring keeps the unclipped rest from being taken for the final triangle
            // below.
            ring.clear();
            break;
        }
    }
    if (ring.size() == 3 && Cross3(pts[ring[0]], pts[ring[1]], pts[ring[2]]) > crossEps)
        pieces.push_back(ring);

    // Merge neighbours while convex and small enough.
    bool merged = true;
    // Each merge removes one piece, so the loop ends. The scan restarts after a merge because the
    // grown piece may now fit neighbours it was already compared with. As q is above p, erasing q
    // leaves p in place.
    while (merged) {
        merged = false;
        for (size_t p = 0; p < pieces.size() && !merged; ++p) {
            for (size_t q = p + 1; q < pieces.size() && !merged; ++q) {
                std::vector<int> m = TryMerge(pieces[p], pieces[q], pts, maxVertices, crossEps);
                if (m.empty()) continue;
                pieces[p] = std::move(m);
                pieces.erase(pieces.begin() + static_cast<long>(q));
                merged = true;
            }
        }
    }

    std::vector<std::vector<Vec2>> out;
    out.reserve(pieces.size());
    for (const auto& piece : pieces) {
        std::vector<Vec2> poly;
        poly.reserve(piece.size());
        for (int idx : piece) poly.push_back(pts[idx]);
        out.push_back(std::move(poly));
    }
    return out;
}

}  // namespace hw
