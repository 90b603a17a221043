/*
 * Builds triangle meshes from point lists and checks their geometry directly, with no device or
 * drawing. BuildMesh runs a fresh PolylineBuilder for each call, and ExpectSane then checks the
 * rules a usable mesh must meet before a test looks at widths, colours or joins. The expected
 * distances are half widths, since a line extends equally to both sides of its points.
 */
#include "engine/render/PolylineBuilder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace hw {
namespace {

struct Mesh {
    std::vector<MeshVertex> v;
    std::vector<uint32_t> i;
};

// The builder and both output vectors start empty, so counts and indices in the result belong to
// this line alone.
Mesh BuildMesh(const std::vector<Vec2>& pts, const PolylineStyle& style) {
    Mesh m;
    PolylineBuilder b;
    b.Build(pts, style, m.v, m.i);
    return m;
}

// Indices must form whole triangles and point inside the vertex list, and positions must be
// finite. A failed ASSERT here leaves only this helper; the calling test carries on.
void ExpectSane(const Mesh& m) {
    EXPECT_EQ(m.i.size() % 3, 0u);
    for (const auto& v : m.v) {
        ASSERT_TRUE(std::isfinite(v.position.x) && std::isfinite(v.position.y));
        ASSERT_TRUE(std::isfinite(v.color.r) && std::isfinite(v.color.a));
    }
    for (uint32_t i : m.i) ASSERT_LT(i, m.v.size());
}

TEST(PolylineBuilder, DegenerateInputGivesNoNaN) {
    struct Case {
        const char* name;
        std::vector<Vec2> points;
        // True only for the case without points. A single point, or the same one repeated, still
        // has to leave a visible mark.
        bool empty;
    };
    const Case cases[] = {
        {"no points", {}, true},
        {"one point", {{1, 1}}, false},
        {"same point twice (press without move)", {{1, 1}, {1, 1}}, false},
        {"duplicates inside", {{0, 0}, {1, 0}, {1, 0}, {1, 0}, {2, 0}}, false},
        {"full reversal", {{0, 0}, {1, 0}, {0, 0}}, false},
        {"hairpin", {{0, 0}, {1, 0}, {0, 0.001f}}, false},
        {"zigzag with short segments",
         {{0, 0}, {0.1f, 0.3f}, {0.2f, 0}, {0.3f, 0.3f}, {0.31f, 0}},
         false},
    };
    PolylineStyle style;
    style.startWidth = 0.24f;
    style.endWidth = 0.24f;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Mesh m = BuildMesh(c.points, style);
        ExpectSane(m);
        EXPECT_EQ(m.v.empty(), c.empty);
        EXPECT_EQ(m.i.empty(), c.empty);
    }
}

TEST(PolylineBuilder, SinglePointIsADiscOfTheStartWidth) {
    PolylineStyle style;
    style.startWidth = 0.5f;
    // The two points coincide, so there is no direction to follow. The farthest vertex must lie at
    // half the start width, 0.5 / 2 = 0.25.
    Mesh m = BuildMesh({{2, 3}, {2, 3}}, style);
    ExpectSane(m);
    float maxR = 0;
    for (const auto& v : m.v) maxR = std::max(maxR, Vec2::Distance(v.position, {2, 3}));
    EXPECT_NEAR(maxR, 0.25f, 1e-5f);
}

TEST(PolylineBuilder, StraightLineWidthsColoursAndCount) {
    PolylineStyle style;
    style.startWidth = 0.2f;
    style.endWidth = 0.6f;
    style.startColor = Color(1, 0, 0, 1);
    style.endColor = Color(0, 0, 1, 1);
    style.capSegments = 8;
    // The uneven spacing is deliberate input: (2,0) is half of the length 4, but two thirds of the
    // way by point number. Interpolating by number would give a half width of about 0.233 instead
    // of 0.2.
    const std::vector<Vec2> pts = {{0, 0}, {1, 0}, {2, 0}, {4, 0}};
    Mesh m = BuildMesh(pts, style);
    ExpectSane(m);
    // Two edge vertices per point and, per round cap, its centre and 7 arc vertices.
    EXPECT_EQ(m.v.size(), 2 * pts.size() + 2 * 8);
    // 2 triangles per segment, 8 per cap.
    EXPECT_EQ(m.i.size(), 3 * (2 * (pts.size() - 1) + 2 * 8));

    float minX = 1e9f, maxX = -1e9f;
    float startHalf = 0, endHalf = 0, midHalf = 0;
    for (const auto& v : m.v) {
        minX = std::min(minX, v.position.x);
        maxX = std::max(maxX, v.position.x);
        // Exact comparison works because the line is horizontal: its edge vertices are offset in y
        // only and keep the x of their point. The cap centre also matches, but its y of 0 does not
        // affect the maximum.
        if (v.position.x == 0) startHalf = std::max(startHalf, std::fabs(v.position.y));
        if (v.position.x == 4) endHalf = std::max(endHalf, std::fabs(v.position.y));
        if (v.position.x == 2) midHalf = std::max(midHalf, std::fabs(v.position.y));
        if (v.position.x == 0) {
            EXPECT_EQ(v.color, style.startColor);
        }
        if (v.position.x == 4) {
            EXPECT_EQ(v.color, style.endColor);
        }
    }
    EXPECT_NEAR(startHalf, 0.1f, 1e-5f);
    EXPECT_NEAR(endHalf, 0.3f, 1e-5f);
    // Width follows arc length: point (2,0) is halfway along.
    EXPECT_NEAR(midHalf, 0.2f, 1e-5f);
    // Round caps reach half a width past each end.
    EXPECT_NEAR(minX, -0.1f, 1e-5f);
    // The end cap has radius 0.6 / 2 = 0.3, hence 4 + 0.3. With 8 segments, an even number, an arc
    // vertex falls on the tip itself.
    EXPECT_NEAR(maxX, 4.3f, 1e-5f);
}

TEST(PolylineBuilder, JoinsKeepTheWidth) {
    struct Case {
        const char* name;
        std::vector<Vec2> points;
    };
    const Case cases[] = {
        {"gentle mitre", {{0, 0}, {1, 0}, {2, 0.5f}}},
        {"right angle", {{0, 0}, {1, 0}, {1, 1}}},
        {"sharp turn becomes round", {{0, 0}, {2, 0}, {0, 0.3f}}},
    };
    PolylineStyle style;
    style.startWidth = style.endWidth = 0.2f;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Mesh m = BuildMesh(c.points, style);
        ExpectSane(m);
        // No vertex strays further from the polyline than the mitre limit allows.
        Vec2 corner = c.points[1];
        for (const auto& v : m.v) {
            float d = Vec2::Distance(v.position, corner);
            // Picks out the vertices made for the corner. The line's ends are at least 1 away, and
            // their caps of radius 0.1 stay outside this range.
            if (d < 0.5f) {
                EXPECT_LE(d, 0.1f * style.mitreLimit + 1e-4f);
            }
        }
    }
}

TEST(PolylineBuilder, Vec3PointsIgnoreZ) {
    PolylineBuilder b;
    std::vector<MeshVertex> v2, v3;
    std::vector<uint32_t> i2, i3;
    std::vector<Vec2> p2 = {{0, 0}, {1, 1}, {2, 0}};
    std::vector<Vec3> p3 = {{0, 0, 5}, {1, 1, -3}, {2, 0, 0}};
    PolylineStyle style;
    b.Build(p2, style, v2, i2);
    b.Build(p3, style, v3, i3);
    // Must stop the test on a mismatch, because the loop below indexes both vectors with one
    // counter.
    ASSERT_EQ(v2.size(), v3.size());
    for (size_t k = 0; k < v2.size(); ++k) EXPECT_EQ(v2[k].position, v3[k].position);
    EXPECT_EQ(i2, i3);
}

}  // namespace
}  // namespace hw
