/*
 * Feeds outlines to DecomposeConvex and judges the pieces by their properties, not by an exact
 * list, so a different but valid cut still passes. Small builders supply the outlines and a table
 * pairs each with a bound on the piece count. Every table outline must be covered completely,
 * whichever way it winds. A second test takes input that yields no pieces or is reported as
 * incomplete.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/physics/PolygonDecomposition.h"

namespace hw {
namespace {

// Tests the turn at each corner, wrapping past the end; the small tolerance accepts collinear
// points and rounding.
bool IsConvexCcw(const std::vector<Vec2>& p) {
    for (size_t i = 0; i < p.size(); ++i) {
        Vec2 a = p[i], b = p[(i + 1) % p.size()], c = p[(i + 2) % p.size()];
        if (Vec2::Cross(b - a, c - b) < -1e-6f) return false;
    }
    return true;
}

std::vector<Vec2> Reversed(std::vector<Vec2> v) {
    return {v.rbegin(), v.rend()};
}

std::vector<Vec2> Star(int tips) {
    std::vector<Vec2> v;
    for (int i = 0; i < tips * 2; ++i) {
        // Even points lie at radius 1 and odd ones at 0.4, so five tips give ten points, 36
        // degrees apart.
        float a = kPi * i / tips, r = i % 2 ? 0.4f : 1.0f;
        v.push_back({r * std::cos(a), r * std::sin(a)});
    }
    return v;
}

std::vector<Vec2> RegularPolygon(int n) {
    std::vector<Vec2> v;
    for (int i = 0; i < n; ++i) v.push_back({std::cos(2 * kPi * i / n), std::sin(2 * kPi * i / n)});
    return v;
}

struct Case {
    const char* what;
    std::vector<Vec2> outline;
    int maxPieces;  // upper bound on the piece count
};

TEST(PolygonDecomposition, PiecesAreConvexSmallAndCoverTheOutline) {
    const std::vector<Vec2> l = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
    const Case cases[] = {
        {"square", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 1},
        {"clockwise square", Reversed({{0, 0}, {1, 0}, {1, 1}, {0, 1}}), 1},
        {"L shape", l, 2},
        {"clockwise L shape", Reversed(l), 2},
        {"square with points along its sides and a repeat",
         {{0, 0}, {0.5f, 0}, {1, 0}, {1, 0}, {1, 1}, {0.5f, 1}, {0, 1}},
         1},
        {"convex 12-gon exceeds the vertex limit", RegularPolygon(12), 2},
        {"five-pointed star", Star(5), 6},
        {"comb",
         {{0, 0},
          {5, 0},
          {5, 2},
          {4, 2},
          {4, 1},
          {3, 1},
          {3, 2},
          {2, 2},
          {2, 1},
          {1, 1},
          {1, 2},
          {0, 2}},
         4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bool complete = false;
        // With at most 8 vertices a piece, the 12-gon needs two: a cut repeats its two end points,
        // giving for instance 7 + 7 = 12 + 2.
        auto pieces = DecomposeConvex(c.outline, 8, &complete);
        EXPECT_TRUE(complete);
        ASSERT_FALSE(pieces.empty());
        EXPECT_LE(static_cast<int>(pieces.size()), c.maxPieces);
        float area = 0;
        for (const auto& p : pieces) {
            EXPECT_GE(p.size(), 3u);
            EXPECT_LE(p.size(), 8u);
            EXPECT_TRUE(IsConvexCcw(p));
            EXPECT_GT(SignedArea(p), 0);
            area += SignedArea(p);
        }
        // A clockwise outline has negative signed area while its pieces must be positive, hence
        // fabs.
        EXPECT_NEAR(area, std::fabs(SignedArea(c.outline)), 1e-4f);
    }
}

TEST(PolygonDecomposition, DegenerateAndCrossingOutlines) {
    EXPECT_TRUE(DecomposeConvex(std::vector<Vec2>{{0, 0}, {1, 1}}).empty());
    EXPECT_TRUE(DecomposeConvex(std::vector<Vec2>{{0, 0}, {1, 1}, {2, 2}}).empty());  // a line
    EXPECT_TRUE(DecomposeConvex(std::vector<Vec2>{{0, 0}, {NAN, 1}, {1, 0}}).empty());
    // Starts true so that only a call that clears it can pass.
    bool complete = true;
    // A bow tie crosses itself: not all of it can be clipped, and the caller is told.
    DecomposeConvex(std::vector<Vec2>{{0, 0}, {2, 2}, {2, 0}, {0, 2}, {-1, 1}}, 8, &complete);
    EXPECT_FALSE(complete);
}

}  // namespace
}  // namespace hw
