// The trigger pass of the plain world: which pairs raise events and in which phase.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/PhysicsWorld.h"

namespace hw {
namespace {

ColliderDef At(Vec2 pos, int layer, bool trigger, float size = 1) {
    ColliderDef d;
    d.size = {size, size};
    d.layer = layer;
    d.isTrigger = trigger;
    d.pose = Mat2D::TRS(pos, 0, {1, 1});
    return d;
}

// "E ab" / "S ab" / "X ab" per event, with colliders named by the test.
struct Namer {
    std::vector<std::pair<ColliderId, char>> names;
    char Of(ColliderId id) const {
        for (auto& [i, n] : names)
            if (i == id) return n;
        return '?';
    }
    std::string Run(PhysicsWorld& w) const {
        std::string out;
        for (const TriggerEvent& e : w.UpdateTriggers()) {
            if (!out.empty()) out += ' ';
            out += e.phase == TriggerPhase::Enter ? 'E' : e.phase == TriggerPhase::Stay ? 'S' : 'X';
            out += Of(e.a);
            out += Of(e.b);
        }
        return out;
    }
};

TEST(PhysicsWorldTrigger, EnterOnceStayEachFrameExitAndReenter) {
    PhysicsWorld w;
    ColliderId coin = w.Create(At({0, 0}, 1, true));
    ColliderId walker = w.Create(At({5, 0}, 2, false));
    Namer n{{{coin, 'c'}, {walker, 'w'}}};

    EXPECT_EQ(n.Run(w), "");
    w.SetPose(walker, Mat2D::TRS({0.9f, 0}, 0, {1, 1}));
    EXPECT_EQ(n.Run(w), "Ecw");  // no stay on the entering frame
    EXPECT_EQ(n.Run(w), "Scw");
    EXPECT_EQ(n.Run(w), "Scw");
    w.SetPose(walker, Mat2D::TRS({3, 0}, 0, {1, 1}));
    EXPECT_EQ(n.Run(w), "Xcw");
    EXPECT_EQ(n.Run(w), "");
    w.SetPose(walker, Mat2D::TRS({0, 0}, 0, {1, 1}));
    EXPECT_EQ(n.Run(w), "Ecw");
}

TEST(PhysicsWorldTrigger, WhichPairsCount) {
    PhysicsWorld w;
    ColliderId t1 = w.Create(At({0, 0}, 1, true));
    ColliderId t2 = w.Create(At({0.5f, 0}, 1, true));  // trigger on trigger: one pair
    ColliderId solid = w.Create(At({-0.6f, 0}, 3, false));
    ColliderId wall = w.Create(At({20, 0}, 3, false));
    ColliderId wall2 = w.Create(At({20.5f, 0}, 3, false));  // two solids never pair
    ColliderId ignored = w.Create(At({0, 0.5f}, 4, false));
    w.CollisionMatrix().SetIgnore(4, 1, true);
    Namer n{{{t1, 'a'}, {t2, 'b'}, {solid, 's'}, {wall, 'w'}, {wall2, 'v'}, {ignored, 'i'}}};
    EXPECT_EQ(n.Run(w), "Eab Eas");
    EXPECT_FALSE(w.CollisionMatrix().Allows(1, 4));
    w.CollisionMatrix().SetIgnore(1, 4, false);
    EXPECT_EQ(n.Run(w), "Sab Sas Eai Ebi");  // ordered by the pair's creation order
}

TEST(PhysicsWorldTrigger, DisablingEndsThePairAtOnce) {
    PhysicsWorld w;
    ColliderId area = w.Create(At({0, 0}, 1, true));
    ColliderId walker = w.Create(At({0, 0}, 2, false));
    Namer n{{{area, 't'}, {walker, 'w'}}};
    EXPECT_EQ(n.Run(w), "Etw");
    // Off and on again between two passes is a new entry, not a stay.
    w.SetEnabled(walker, false);
    w.SetEnabled(walker, true);
    EXPECT_EQ(n.Run(w), "Xtw Etw");
    w.SetEnabled(area, false);
    EXPECT_EQ(n.Run(w), "Xtw");
    EXPECT_EQ(n.Run(w), "");
    w.SetEnabled(area, true);
    EXPECT_EQ(n.Run(w), "Etw");
    w.Destroy(walker);
    EXPECT_EQ(n.Run(w), "Xtw");
    EXPECT_EQ(n.Run(w), "");
}

TEST(PhysicsWorldTrigger, ShapeChangesCountToo) {
    // A door's switch area that shrinks away ends its pair.
    PhysicsWorld w;
    ColliderId area = w.Create(At({0, 0}, 1, true, 2));
    ColliderId walker = w.Create(At({0.8f, 0}, 2, false, 0.2f));
    Namer n{{{area, 't'}, {walker, 'w'}}};
    EXPECT_EQ(n.Run(w), "Etw");
    w.SetBoxSize(area, {1, 1});
    EXPECT_EQ(n.Run(w), "Xtw");
    w.SetTrigger(area, false);
    w.SetBoxSize(area, {2, 2});
    EXPECT_EQ(n.Run(w), "");
}

}  // namespace
}  // namespace hw
