/*
 * Checks how the engine combines local transforms into world values, when a change to a parent
 * reaches its child, and how re-parenting and sibling order behave. The tests start from a fresh
 * engine holding one parent with one child, set local values, then read world values back through
 * the child. Expected numbers are worked out by hand, so a change in the order of scale, rotation
 * and translation shows up as a wrong position.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"

namespace hw::test {
namespace {

// Turning by 90 or 180 degrees leaves tiny rounding residues, so positions are compared within
// 1e-4 per axis. `what` identifies the check, since a failure is located in this helper and not in
// its caller.
void ExpectNear(Vec2 got, Vec2 want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 1e-4f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-4f) << what;
}

struct TransformFixture : ::testing::Test {
    // Must stay the first member: the two references below are initialised from it in declaration
    // order.
    Engine engine;
    GameObject& parent = engine.CreateGameObject("parent");
    GameObject& child = engine.CreateGameObject("child", &parent.transform());
};

TEST_F(TransformFixture, WorldFollowsParentChain) {
    Transform& p = parent.transform();
    Transform& c = child.transform();
    p.SetLocalPosition({10, 0, 1});
    p.SetLocalRotationZ(90);
    p.SetLocalScale({2, 2, 1});
    c.SetLocalPosition({1, 0, 2});
    // Scale first, then turn, then move: (1,0) becomes (2,0), then (0,2), then (10,2). Depth
    // simply adds up, 2 + 1 = 3.
    ExpectNear(c.position().xy(), {10, 2}, "rotated and scaled offset");
    EXPECT_FLOAT_EQ(c.position().z, 3);
    EXPECT_FLOAT_EQ(c.rotationZ(), 90);
    EXPECT_EQ(c.lossyScale(), Vec3(2, 2, 1));
    ExpectNear(c.InverseTransformPoint(c.TransformPoint({0.5f, -0.25f})), {0.5f, -0.25f},
               "round trip");
    ExpectNear(p.TransformVector({1, 0}), {0, 2}, "vector ignores translation");
    c.SetPosition({0, 0, 0});
    ExpectNear(c.position().xy(), {0, 0}, "world setter");
    c.SetRotationZ(0);
    // The parent is turned by 90, so a world angle of 0 needs a local angle of -90.
    EXPECT_FLOAT_EQ(c.localRotationZ(), -90);
}

TEST_F(TransformFixture, YTurnMirrorsXAxis) {
    child.transform().SetLocalEulerAngles({0, 180, 0});
    child.transform().SetLocalPosition({0, 0, 0});
    ExpectNear(child.transform().TransformPoint({1, 1}), {-1, 1}, "mirrored");
}

TEST_F(TransformFixture, ChangesBumpVersionsOfSubtreeAndCacheIsRefreshed) {
    Transform& p = parent.transform();
    Transform& c = child.transform();
    (void)c.localToWorldMatrix();
    uint32_t v = c.version();
    uint64_t global = Transform::changeCounter();
    p.SetLocalPosition({5, 0, 0});
    // Only the parent was written to, so the child's version must rise through the hierarchy.
    EXPECT_GT(c.version(), v);
    EXPECT_GT(Transform::changeCounter(), global);
    ExpectNear(c.position().xy(), {5, 0}, "cache refreshed");
    v = c.version();
    p.SetLocalPosition({5, 0, 0});  // no change
    EXPECT_EQ(c.version(), v);
}

TEST_F(TransformFixture, SetParentKeepsWorldOrLocalAndRefusesCycles) {
    parent.transform().SetLocalPosition({3, 4, 0});
    child.transform().SetLocalPosition({1, 1, 0});
    GameObject& other = engine.CreateGameObject("other");
    other.transform().SetLocalPosition({-2, 0, 0});
    other.transform().SetLocalScale({2, 2, 1});

    child.transform().SetParent(&other.transform(), true);
    ExpectNear(child.transform().position().xy(), {4, 5}, "world kept");
    // The child had world scale 1, so under a parent scaled by 2 its local scale becomes 0.5.
    EXPECT_FLOAT_EQ(child.transform().localScale().x, 0.5f);
    child.transform().SetParent(&parent.transform(), false);
    // World (4,5) under a parent at (-2,0) with scale 2 was local ((4+2)/2, 5/2) = (3,2.5).
    // Passing false carries those local numbers to the new parent and lets the world position
    // change.
    ExpectNear(child.transform().localPosition().xy(), {3, 2.5f}, "local kept");
    EXPECT_EQ(parent.transform().GetChild(0), &child.transform());

    parent.transform().SetParent(&child.transform());  // cycle: refused with a log line
    EXPECT_EQ(parent.transform().parent(), nullptr);
}

TEST_F(TransformFixture, SiblingOrderAndFind) {
    GameObject& second = engine.CreateGameObject("second", &parent.transform());
    engine.CreateGameObject("leaf", &second.transform());
    EXPECT_EQ(second.transform().GetSiblingIndex(), 1);
    second.transform().SetAsFirstSibling();
    EXPECT_EQ(parent.transform().GetChild(0), &second.transform());
    EXPECT_EQ(child.transform().GetSiblingIndex(), 1);
    // Two children occupy indices 0 and 1; an index past the end gives null.
    EXPECT_EQ(parent.transform().GetChild(2), nullptr);
    EXPECT_EQ(parent.transform().Find("second/leaf")->gameObject().name(), "leaf");
    EXPECT_EQ(parent.transform().Find("nope"), nullptr);
}

}  // namespace
}  // namespace hw::test
