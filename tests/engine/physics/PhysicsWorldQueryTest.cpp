// Queries against a small level: two walls (one turned 45 degrees), an L-shaped wall, a
// two-sided edge, a thin trap, a round trap and a walker.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/physics/PhysicsWorld.h"

namespace hw {
namespace {

constexpr int kWall = 8, kTrap = 9, kWalker = 10;
constexpr uint32_t kWallMask = 1u << kWall, kTrapMask = 1u << kTrap, kWalkerMask = 1u << kWalker;

ColliderDef Box(Vec2 pos, Vec2 size, int layer, float angleDeg = 0, Vec2 scale = {1, 1}) {
    ColliderDef d;
    d.shape = ColliderShape::Box;
    d.size = size;
    d.layer = layer;
    d.pose = Mat2D::TRS(pos, angleDeg, scale);
    return d;
}

ColliderDef Circle(Vec2 pos, float radius, int layer) {
    ColliderDef d;
    d.shape = ColliderShape::Circle;
    d.radius = radius;
    d.layer = layer;
    d.pose = Mat2D::TRS(pos, 0, {1, 1});
    return d;
}

struct Level {
    PhysicsWorld world;
    ColliderId wallA, wallB, wallL, edge, thinTrap, roundTrap, walker;

    // The order of creation is part of the data: overlap lists come back in it, so moving a line
    // here changes what the tables expect, such as thinTrap before roundTrap.
    Level() {
        wallA = world.Create(Box({0, 0}, {2, 1}, kWall));      // x -1..1, y -0.5..0.5
        wallB = world.Create(Box({5, 0}, {1, 1}, kWall, 45));  // diamond, tips at 0.7071
        ColliderDef l;
        l.shape = ColliderShape::Polygon;
        l.points = {{0, 0}, {0, 2}, {1, 2}, {1, 1}, {2, 1}, {2, 0}};  // clockwise on purpose
        l.layer = kWall;
        l.pose = Mat2D::TRS({0, -6}, 0, {1, 1});  // notch at x 1..2, y -5..-4
        wallL = world.Create(l);
        ColliderDef e;
        e.shape = ColliderShape::Edge;
        e.points = {{-5, -3}, {-3, -3}};
        e.layer = kWall;
        edge = world.Create(e);
        thinTrap = world.Create(Box({0, 5}, {0.05f, 4}, kTrap));  // x -0.025..0.025
        roundTrap = world.Create(Circle({-4, 0}, 0.5f, kTrap));
        walker = world.Create(Box({3, 3}, {0.4f, 0.8f}, kWalker));
    }
    // Turns ids into names so that the tables can state results as text. A null id gives none, and
    // an id from outside the level gives other. Both arrays and the count of 7 must change
    // together, here and in ByName.
    std::string Name(ColliderId id) const {
        if (id.IsNull()) return "none";
        const ColliderId all[] = {wallA, wallB, wallL, edge, thinTrap, roundTrap, walker};
        const char* names[] = {"wallA",    "wallB",     "wallL", "edge",
                               "thinTrap", "roundTrap", "walker"};
        for (int i = 0; i < 7; ++i)
            if (all[i] == id) return names[i];
        return "other";
    }
    // The reverse of Name. An unlisted name gives a default id, which the overlap table passes
    // when a row excludes nobody.
    ColliderId ByName(const std::string& n) const {
        const ColliderId all[] = {wallA, wallB, wallL, edge, thinTrap, roundTrap, walker};
        const char* names[] = {"wallA",    "wallB",     "wallL", "edge",
                               "thinTrap", "roundTrap", "walker"};
        for (int i = 0; i < 7; ++i)
            if (n == names[i]) return all[i];
        return {};
    }
};

constexpr float kTol = 2e-3f;  // the cast's own tolerance is a quarter of this

// When expect is none the last three fields are not looked at, as the test moves on to the next
// row.
struct CastCase {
    const char* what;
    Vec2 origin;
    float radius;  // < 0: ray
    Vec2 dir;
    float distance;
    uint32_t mask;
    const char* expect;  // collider name, or "none"
    float distanceHit;
    // On the collider's surface when the cast had to travel to reach it. When the start already
    // overlaps, it is the origin itself, with distance 0 and a normal opposite to dir, since there
    // is no surface contact to report.
    Vec2 point;
    Vec2 normal;
};

// Half the diagonal of a unit square, about 0.7071: the reach of the diamond's tips from its
// centre, and also the size of the x and y parts of its faces' unit normals.
const float kR2 = std::sqrt(0.5f);

const CastCase kCastCases[] = {
    {"ray hits the wall's face", {-3, 0}, -1, {1, 0}, 10, kWallMask, "wallA", 2, {-1, 0}, {-1, 0}},
    {"ray passes above the wall", {-3, 2}, -1, {1, 0}, 10, kWallMask, "none", 0, {}, {}},
    {"ray stops short", {-3, 0}, -1, {1, 0}, 1.5f, kWallMask, "none", 0, {}, {}},
    {"direction length does not matter",
     {-3, 0},
     -1,
     {7, 0},
     10,
     kWallMask,
     "wallA",
     2,
     {-1, 0},
     {-1, 0}},
    {"round trap is not a wall", {-3, 0}, -1, {-1, 0}, 10, kWallMask, "none", 0, {}, {}},
    {"round trap on the trap mask",
     {-3, 0},
     -1,
     {-1, 0},
     10,
     kTrapMask,
     "roundTrap",
     0.5f,
     {-3.5f, 0},
     {1, 0}},
    {"ray just below the diamond's tip",
     {2, 0.70f},
     -1,
     {1, 0},
     10,
     kWallMask,
     "wallB",
     5 - (kR2 - 0.70f) - 2,
     {5 - (kR2 - 0.70f), 0.70f},
     {-kR2, kR2}},
    {"ray just above the diamond's tip", {2, 0.72f}, -1, {1, 0}, 10, kWallMask, "none", 0, {}, {}},
    {"ray down onto the diamond's face",
     {5.2f, 3},
     -1,
     {0, -1},
     10,
     kWallMask,
     "wallB",
     3 - (kR2 - 0.2f),
     {5.2f, kR2 - 0.2f},
     {kR2, kR2}},
    {"ray starting inside", {0.5f, 0}, -1, {1, 0}, 10, kWallMask, "wallA", 0, {0.5f, 0}, {-1, 0}},
    {"ray into the L's notch hits its floor",
     {1.5f, -2},
     -1,
     {0, -1},
     10,
     kWallMask,
     "wallL",
     3,
     {1.5f, -5},
     {0, 1}},
    {"ray up into the edge", {-4, -4}, -1, {0, 1}, 10, kWallMask, "edge", 1, {-4, -3}, {0, -1}},
    {"ray down onto the edge", {-4, -2}, -1, {0, -1}, 10, kWallMask, "edge", 1, {-4, -3}, {0, 1}},
    {"infinite distance is clamped",
     {-3, 0},
     -1,
     {1, 0},
     INFINITY,
     kWallMask,
     "wallA",
     2,
     {-1, 0},
     {-1, 0}},
    {"zero distance outside", {-3, 0}, -1, {1, 0}, 0, kWallMask, "none", 0, {}, {}},

    {"circle hits the face",
     {-3, 0},
     0.25f,
     {1, 0},
     10,
     kWallMask,
     "wallA",
     1.75f,
     {-1, 0},
     {-1, 0}},
    {"circle grazes the corner",
     {-3, 0.7f},
     0.25f,
     {1, 0},
     10,
     kWallMask,
     "wallA",
     1.85f,
     {-1, 0.5f},
     {-0.6f, 0.8f}},
    {"circle passes the corner", {-3, 0.8f}, 0.25f, {1, 0}, 4, kWallMask, "none", 0, {}, {}},
    {"circle against a circle",
     {-6, 0},
     0.25f,
     {1, 0},
     10,
     kTrapMask,
     "roundTrap",
     1.25f,
     {-4.5f, 0},
     {-1, 0}},
    {"circle through a thin trap",
     {-1, 5},
     0.1f,
     {1, 0},
     2,
     kTrapMask,
     "thinTrap",
     0.875f,
     {-0.025f, 5},
     {-1, 0}},
    {"circle starting inside", {0, 0}, 0.1f, {0, 1}, 3, kWallMask, "wallA", 0, {0, 0}, {0, -1}},
    {"circle starting overlapped by its rim",
     {-1.2f, 0},
     0.25f,
     {-1, 0},
     3,
     kWallMask,
     "wallA",
     0,
     {-1.2f, 0},
     {1, 0}},
    {"zero-length circle cast is an overlap test",
     {-1.2f, 0},
     0.25f,
     {1, 0},
     0,
     kWallMask,
     "wallA",
     0,
     {-1.2f, 0},
     {-1, 0}},
    {"circle into the L's notch",
     {1.5f, -2},
     0.3f,
     {0, -1},
     10,
     kWallMask,
     "wallL",
     2.7f,
     {1.5f, -5},
     {0, 1}},
    {"circle down onto the edge",
     {-4, -2},
     0.25f,
     {0, -1},
     10,
     kWallMask,
     "edge",
     0.75f,
     {-4, -3},
     {0, 1}},
};

TEST(PhysicsWorldQuery, RayAndCircleCastTable) {
    Level lv;
    for (const CastCase& c : kCastCases) {
        PhysicsHit hit = c.radius < 0
                             ? lv.world.Raycast(c.origin, c.dir, c.distance, c.mask)
                             : lv.world.CircleCast(c.origin, c.radius, c.dir, c.distance, c.mask);
        SCOPED_TRACE(c.what);
        // An ASSERT leaves the test, so the first row with a wrong collider ends the table; its
        // distance, point and normal would mean nothing for another collider.
        ASSERT_EQ(lv.Name(hit.collider), c.expect);
        if (!hit) continue;
        EXPECT_NEAR(hit.distance, c.distanceHit, kTol);
        EXPECT_NEAR(hit.point.x, c.point.x, kTol);
        EXPECT_NEAR(hit.point.y, c.point.y, kTol);
        // A cast stops within its tolerance short of contact, which tilts a corner's normal.
        EXPECT_NEAR(hit.normal.x, c.normal.x, 5e-3f);
        EXPECT_NEAR(hit.normal.y, c.normal.y, 5e-3f);
        // An endless cast is cut to kMaxQueryDistance, and the fraction is taken of that cut
        // length. A zero length expects fraction 0, which also avoids dividing by zero. Example:
        // 1.75 of 10 gives 0.175.
        float maxDistance = std::isinf(c.distance) ? kMaxQueryDistance : c.distance;
        EXPECT_NEAR(hit.fraction, maxDistance > 0 ? c.distanceHit / maxDistance : 0, 1e-3f);
        EXPECT_EQ(hit.userData, nullptr);
    }
}

TEST(PhysicsWorldQuery, ThinTrapIsCaughtOnlyByTheSweep) {
    // A walker-sized box at either end of a frame's step misses the trap; the cast does not.
    Level lv;
    // The box covers x -1.2 to -0.8 here and 0.8 to 1.2 below, while the trap is 0.05 wide around
    // 0.
    EXPECT_TRUE(lv.world.OverlapBox({-1, 5}, {0.4f, 0.8f}, 0, kTrapMask).IsNull());
    EXPECT_TRUE(lv.world.OverlapBox({1, 5}, {0.4f, 0.8f}, 0, kTrapMask).IsNull());
    EXPECT_EQ(lv.world.CircleCast({-1, 5}, 0.1f, {1, 0}, 2, kTrapMask).collider, lv.thinTrap);
}

TEST(PhysicsWorldQuery, CircleCastAllIsSortedByDistance) {
    Level lv;
    std::vector<PhysicsHit> hits;
    // The circle's rim starts at -5.75 and meets the faces at -4.5, -1 and 4.2929, which gives
    // 1.25, 4.75 and 10.0429. roundTrap was created after both walls, so its first place shows
    // that distance decides.
    lv.world.CircleCastAll({-6, 0}, 0.25f, {1, 0}, 20, kWallMask | kTrapMask, hits);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(lv.Name(hits[0].collider), "roundTrap");
    EXPECT_EQ(lv.Name(hits[1].collider), "wallA");
    EXPECT_EQ(lv.Name(hits[2].collider), "wallB");
    EXPECT_NEAR(hits[0].distance, 1.25f, kTol);
    EXPECT_NEAR(hits[1].distance, 4.75f, kTol);
    EXPECT_NEAR(hits[2].distance, 11 - kR2 - 0.25f, kTol);

    // The L is split into pieces; it still appears once, at its nearest piece.
    lv.world.CircleCastAll({0.5f, -2}, 0.3f, {0, -1}, 10, kWallMask, hits);
    ASSERT_EQ(hits.size(), 1u);
    // The L's top is at y -4, 2 below the start; less the radius 0.3 that leaves 1.7.
    EXPECT_NEAR(hits[0].distance, 1.7f, kTol);

    // The buffer is replaced, not appended to.
    lv.world.CircleCastAll({-3, 2}, 0.1f, {1, 0}, 1, kWallMask, hits);
    EXPECT_TRUE(hits.empty());
}

TEST(PhysicsWorldQuery, EqualDistancesGoToTheColliderCreatedFirst) {
    PhysicsWorld w;
    ColliderId late = w.Create(Box({10, 0}, {1, 1}, kWall));
    ColliderId early = w.Create(Box({0, 0}, {1, 1}, kWall));
    ColliderId twin = w.Create(Box({0, 0}, {1, 1}, kWall));
    w.Destroy(late);  // frees a slot, so slot order differs from creation order
    ColliderId newest = w.Create(Box({0, 0}, {1, 1}, kWall));
    // Three equal boxes lie at the same place, so distance cannot decide and age has to: early
    // before twin before newest.
    EXPECT_EQ(w.Raycast({-3, 0}, {1, 0}, 10, kWallMask).collider, early);
    EXPECT_EQ(w.CircleCast({-3, 0}, 0.1f, {1, 0}, 10, kWallMask).collider, early);
    EXPECT_EQ(w.OverlapCircle({0, 0}, 0.1f, kWallMask), early);
    std::vector<PhysicsHit> hits;
    ASSERT_EQ(w.CircleCastAll({-3, 0}, 0.1f, {1, 0}, 10, kWallMask, hits), 3);
    EXPECT_EQ(hits[0].collider, early);
    EXPECT_EQ(hits[1].collider, twin);
    EXPECT_EQ(hits[2].collider, newest);
    std::vector<ColliderId> ids;
    ASSERT_EQ(w.OverlapBoxAll({0, 0}, {0.2f, 0.2f}, 0, kWallMask, ids), 3);
    EXPECT_EQ(ids[0], early);
    EXPECT_EQ(ids[2], newest);
}

struct OverlapCase {
    const char* what;
    bool box;
    Vec2 point;
    Vec2 size;  // box size, or (radius, 0)
    float angleDeg;
    uint32_t mask;
    const char* exclude;
    // In creation order, since the lists are compared element by element.
    std::vector<std::string> expect;
};

TEST(PhysicsWorldQuery, OverlapTable) {
    Level lv;
    // Some rows are close calls. Point (5.6, 0.6) is in the diamond's bounding box, but 0.6 + 0.6
    // exceeds 0.7071 and the face is about 0.35 away, more than the radius 0.1. The small box
    // beside the wall ends at 1.12 - 0.1 = 1.02, clear of the face at 1; turned by 45 degrees its
    // corner reaches 1.12 - 0.1414 = 0.9786. From the origin, radius 3.9 takes in the walker's
    // corner at 3.82 but not the edge's end at 4.24, the L's top at 4 or the diamond's tip at
    // 4.29.
    const OverlapCase cases[] = {
        {"inside the diamond's bounds but off its shape",
         false,
         {5.6f, 0.6f},
         {0.1f, 0},
         0,
         kWallMask,
         "",
         {}},
        {"inside the diamond", false, {5.3f, 0.3f}, {0.05f, 0}, 0, kWallMask, "", {"wallB"}},
        {"box beside the wall", true, {1.12f, 0}, {0.2f, 0.2f}, 0, kWallMask, "", {}},
        {"same box turned reaches the wall",
         true,
         {1.12f, 0},
         {0.2f, 0.2f},
         45,
         kWallMask,
         "",
         {"wallA"}},
        {"in the L's notch", false, {1.5f, -4.5f}, {0.2f, 0}, 0, kWallMask, "", {}},
        {"in the L's arm", false, {0.5f, -4.5f}, {0.2f, 0}, 0, kWallMask, "", {"wallL"}},
        {"touching counts", false, {-1.25f, 0}, {0.25f, 0}, 0, kWallMask, "", {"wallA"}},
        {"traps only, creation order",
         false,
         {0, 0},
         {10, 0},
         0,
         kTrapMask,
         "",
         {"thinTrap", "roundTrap"}},
        {"walker found", true, {3, 3}, {0.4f, 0.8f}, 0, kWalkerMask, "", {"walker"}},
        {"walker excluded", true, {3, 3}, {0.4f, 0.8f}, 0, kWalkerMask, "walker", {}},
        {"edge crossed by a box", true, {-4, -3}, {0.5f, 0.5f}, 0, kWallMask, "", {"edge"}},
        {"everything near the origin",
         false,
         {0, 0},
         {3.9f, 0},
         0,
         LayerMask::kAll,
         "",
         {"wallA", "thinTrap", "roundTrap", "walker"}},
        {"zero-size box is a point", true, {0.5f, 0.2f}, {0, 0}, 0, kWallMask, "", {"wallA"}},
    };
    // Shared by the rows without clearing, so a query that appended would fail a later comparison.
    std::vector<ColliderId> ids;
    for (const OverlapCase& c : cases) {
        SCOPED_TRACE(c.what);
        ColliderId ex = lv.ByName(c.exclude);
        ColliderId one = c.box ? lv.world.OverlapBox(c.point, c.size, c.angleDeg, c.mask, ex)
                               : lv.world.OverlapCircle(c.point, c.size.x, c.mask, ex);
        int n = c.box ? lv.world.OverlapBoxAll(c.point, c.size, c.angleDeg, c.mask, ids, ex)
                      : lv.world.OverlapCircleAll(c.point, c.size.x, c.mask, ids, ex);
        std::vector<std::string> got;
        for (ColliderId id : ids) got.push_back(lv.Name(id));
        EXPECT_EQ(got, c.expect);
        EXPECT_EQ(n, static_cast<int>(c.expect.size()));
        // The single query must agree with the list: it returns the first entry, or a null id when
        // the list is empty.
        EXPECT_EQ(lv.Name(one), c.expect.empty() ? "none" : c.expect.front());
    }
}

TEST(PhysicsWorldQuery, QueriesSeePosesAsTheyAreNow) {
    Level lv;
    ASSERT_EQ(lv.world.OverlapCircle({3, 3}, 0.1f, kWalkerMask), lv.walker);
    lv.world.SetPose(lv.walker, Mat2D::TRS({8, 8}, 0, {1, 1}));
    EXPECT_TRUE(lv.world.OverlapCircle({3, 3}, 0.1f, kWalkerMask).IsNull());
    EXPECT_EQ(lv.world.OverlapCircle({8, 8}, 0.1f, kWalkerMask), lv.walker);
    lv.world.SetPose(lv.walker, Mat2D::TRS({3, 3}, 0, {1, 1}));
    EXPECT_EQ(lv.world.Raycast({3, 0}, {0, 1}, 5, kWalkerMask).collider, lv.walker);
}

TEST(PhysicsWorldQuery, PoseSourceIsAskedBeforeEveryQuery) {
    // Plays the owner of the transforms: the world calls SyncPoses, and the mover answers by
    // pushing its position in with SetPose.
    struct Mover : PhysicsWorld::PoseSource {
        ColliderId id;
        Vec2 pos;
        int calls = 0;
        void SyncPoses(PhysicsWorld& w) override {
            ++calls;
            w.SetPose(id, Mat2D::TRS(pos, 0, {1, 1}));
        }
    } mover;
    // Declared after mover, so the world that is handed a pointer to it is destroyed first.
    Level lv;
    mover.id = lv.walker;
    mover.pos = {3, 3};
    lv.world.SetPoseSource(&mover);
    EXPECT_EQ(lv.world.OverlapCircle({3, 3}, 0.1f, kWalkerMask), lv.walker);
    mover.pos = {-8, 0};
    // The test changed mover.pos and called nothing on the world, so the walker can have moved in
    // no other way than through SyncPoses.
    EXPECT_TRUE(lv.world.OverlapCircle({3, 3}, 0.1f, kWalkerMask).IsNull());
    EXPECT_EQ(lv.world.Raycast({-8, -5}, {0, 1}, 10, kWalkerMask).collider, lv.walker);
    // Three queries, three calls: the SetPose inside SyncPoses does not set off another sync.
    EXPECT_EQ(mover.calls, 3);
}

TEST(PhysicsWorldQuery, DisabledAndDestroyedCollidersLeaveAtOnce) {
    Level lv;
    lv.world.SetEnabled(lv.wallA, false);
    EXPECT_EQ(lv.world.Raycast({-3, 0}, {1, 0}, 10, kWallMask).collider, lv.wallB);
    EXPECT_TRUE(lv.world.OverlapCircle({0, 0}, 0.1f, kWallMask).IsNull());
    lv.world.SetEnabled(lv.wallA, true);
    EXPECT_EQ(lv.world.Raycast({-3, 0}, {1, 0}, 10, kWallMask).collider, lv.wallA);
    lv.world.Destroy(lv.wallA);
    EXPECT_FALSE(lv.world.IsAlive(lv.wallA));
    EXPECT_EQ(lv.world.Raycast({-3, 0}, {1, 0}, 10, kWallMask).collider, lv.wallB);
    EXPECT_TRUE(lv.world.OverlapCircle({0, 0}, 0.1f, kWallMask).IsNull());
    // A new collider reusing the slot is not reachable through the old id.
    ColliderId fresh = lv.world.Create(Box({0, 0}, {1, 1}, kWall));
    // Same slot, yet the old id stays dead, so an id carries more than its index. The SetEnabled
    // through it below must not reach fresh.
    EXPECT_EQ(fresh.index, lv.wallA.index);
    EXPECT_FALSE(lv.world.IsAlive(lv.wallA));
    lv.world.SetEnabled(lv.wallA, false);
    EXPECT_TRUE(lv.world.IsEnabled(fresh));
}

TEST(PhysicsWorldQuery, ShapesFollowScaleRotationAndMirroring) {
    PhysicsWorld w;
    // 1 x 1 box scaled (2, 1) and turned 90 degrees: 1 wide, 2 tall.
    ColliderId box = w.Create(Box({10, 0}, {1, 1}, kWall, 90, {2, 1}));
    // Scaling comes before turning: the box spans x 9.5 to 10.5 and y -1 to 1, so the ray at 0.9
    // hits after 1.5 and the one at 1.1 passes. In the other order the box would be 1 tall and
    // both would miss.
    PhysicsHit hit = w.Raycast({8, 0.9f}, {1, 0}, 5, kWallMask);
    EXPECT_EQ(hit.collider, box);
    EXPECT_NEAR(hit.distance, 1.5f, kTol);
    EXPECT_FALSE(w.Raycast({8, 1.1f}, {1, 0}, 5, kWallMask));

    // A circle grows with the larger axis scale.
    ColliderDef c = Circle({0, 10}, 0.5f, kWall);
    c.pose = Mat2D::TRS({0, 10}, 0, {1, 3});
    ColliderId circle = w.Create(c);
    // The y scale of 3 makes the radius 1.5 along x as well, so x 1.4 is inside although the x
    // scale is 1.
    EXPECT_EQ(w.OverlapCircle({1.4f, 10}, 0.01f, kWallMask), circle);

    // Offsets are scaled too, and a mirrored walker keeps a valid shape.
    ColliderDef m = Box({0, -10}, {0.4f, 0.8f}, kWalker, 0, {-1, 1});
    // Mirroring flips the offset's x: the centre is at (-0.5, -9.6), and after the plain pose
    // below at (0.5, -9.6).
    m.offset = {0.5f, 0.4f};
    ColliderId mirrored = w.Create(m);
    EXPECT_EQ(w.OverlapCircle({-0.5f, -9.6f}, 0.05f, kWalkerMask), mirrored);
    EXPECT_TRUE(w.OverlapCircle({0.5f, -9.6f}, 0.05f, kWalkerMask).IsNull());
    w.SetPose(mirrored, Mat2D::TRS({0, -10}, 0, {1, 1}));
    EXPECT_EQ(w.OverlapCircle({0.5f, -9.6f}, 0.05f, kWalkerMask), mirrored);
}

TEST(PhysicsWorldQuery, ShrunkShapesTouchNothing) {
    // A door rolls up until its box has no height; a sliver must not become a solid block.
    PhysicsWorld w;
    ColliderId door = w.Create(Box({0, 0}, {2, 1}, kWall));
    for (float h : {0.5f, 0.01f, 0.001f, 0.0f}) {
        w.SetBoxSize(door, {2, h});
        SCOPED_TRACE(h);
        bool expectShape = h > 0;
        EXPECT_EQ(w.PieceCount(door), expectShape ? 1 : 0);
        // At the tallest, 0.5, the door's top is at 0.25 and the probe's lower rim at 0.29, so a
        // touch would mean that a thin box had been made thicker.
        EXPECT_TRUE(w.OverlapCircle({0, 0.3f}, 0.01f, kWallMask).IsNull());
        EXPECT_EQ(static_cast<bool>(w.Raycast({-3, 0}, {1, 0}, 10, kWallMask)), expectShape);
    }
    ColliderDef c = Circle({5, 0}, 1, kWall);
    c.pose = Mat2D::TRS({5, 0}, 0, {0, 0});
    ColliderId dot = w.Create(c);
    EXPECT_EQ(w.PieceCount(dot), 0);
    EXPECT_TRUE(w.OverlapCircle({5, 0}, 0.5f, kWallMask).IsNull());
}

TEST(PhysicsWorldQuery, BadInputGivesNoHit) {
    Level lv;
    // Each bad value sits in a query that would otherwise hit wallA, so the miss can come from
    // nothing else. An infinite distance, by contrast, is accepted, as the cast table shows.
    EXPECT_FALSE(lv.world.Raycast({NAN, 0}, {1, 0}, 10, kWallMask));
    EXPECT_FALSE(lv.world.Raycast({-3, 0}, {1, 0}, NAN, kWallMask));
    EXPECT_FALSE(lv.world.CircleCast({-3, 0}, NAN, {1, 0}, 10, kWallMask));
    EXPECT_TRUE(lv.world.OverlapCircle({0, 0}, -1, kWallMask).IsNull());
    // A zero direction still reports a collider the ray starts in.
    EXPECT_EQ(lv.world.Raycast({0, 0}, {0, 0}, 10, kWallMask).collider, lv.wallA);
    EXPECT_FALSE(lv.world.Raycast({-3, 0}, {0, 0}, 10, kWallMask));
}

TEST(PhysicsWorldQuery, OutlinesCoverEveryEnabledCollider) {
    Level lv;
    int segments = 0, triggerSegments = 0;
    lv.world.SetTrigger(lv.walker, true);
    lv.world.ForEachOutline([&](Vec2, Vec2, bool trigger) {
        ++segments;
        triggerSegments += trigger;
    });
    // Boxes 4 each (wallA, wallB, thinTrap, walker), L in two 4-gons, edge 1, circle 24.
    EXPECT_EQ(segments, 4 * 4 + 8 + 1 + 24);
    // These are the walker's four sides. The two traps add none: the flag comes from SetTrigger,
    // not from the layer.
    EXPECT_EQ(triggerSegments, 4);
    lv.world.SetEnabled(lv.roundTrap, false);
    segments = 0;
    lv.world.ForEachOutline([&](Vec2, Vec2, bool) { ++segments; });
    EXPECT_EQ(segments, 4 * 4 + 8 + 1);
}

}  // namespace
}  // namespace hw
