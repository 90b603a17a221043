// Collider components in a running engine: queries through Physics2D, and trigger callbacks
// delivered by the physics phase of the frame.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace hw {
namespace {

constexpr int kWall = 8, kTrap = 9, kWalker = 10, kItem = 11;
constexpr uint32_t kWallMask = 1u << kWall, kWalkerMask = 1u << kWalker;

// Logs "<object>:enter:<other object>" / "...:stay:..." and may act on a callback.
class Recorder : public ComponentT<Recorder> {
  public:
    std::vector<std::string>* log = nullptr;
    std::function<void(Component& other)> onEnter;
    void OnTriggerEnter2D(Component& other) override {
        log->push_back(gameObject().name() + ":enter:" + other.gameObject().name());
        // Runs after the entry is logged and with nothing following it, so the callback may take
        // this very object out of play and the line still stands.
        if (onEnter) onEnter(other);
    }
    void OnTriggerStay2D(Component& other) override {
        log->push_back(gameObject().name() + ":stay:" + other.gameObject().name());
    }
};

class PhysicsComponents : public ::testing::Test {
  protected:
    PhysicsComponents() { engine.clock().SetFixedStep(true); }

    // Layer, position and parent are settled before the collider is added; the trigger flag
    // follows. With a parent, pos is relative to it.
    template <class C = BoxCollider2D>
    C* Make(const std::string& name, Vec2 pos, int layer, bool trigger = false,
            Transform* parent = nullptr) {
        GameObject& go = engine.CreateGameObject(name, parent);
        go.SetLayer(layer);
        go.transform().SetLocalPosition({pos, 0});
        C* c = go.AddComponent<C>();
        c->SetIsTrigger(trigger);
        return c;
    }
    // The Recorder goes on the collider's own object, so a pair is logged from both sides only if
    // both objects have one.
    Recorder* Listen(Component& c) {
        Recorder* r = c.gameObject().AddComponent<Recorder>();
        r->log = &log;
        return r;
    }
    // Runs one frame and joins that frame's callbacks with spaces in the order they came.
    // Comparing the string checks order, count and absence at once; an empty result means that no
    // enter or stay reached a Recorder.
    std::string Frame() {
        log.clear();
        engine.Step(0);
        std::string out;
        for (const auto& s : log) out += (out.empty() ? "" : " ") + s;
        return out;
    }

    // Declared before physics, which takes it by reference: members are built in this order and
    // destroyed in reverse, so the engine outlives the system.
    Engine engine;
    PhysicsSystem physics{engine};
    std::vector<std::string> log;
};

TEST_F(PhysicsComponents, CollidersFollowTheirTransformWithinTheFrame) {
    BoxCollider2D* wall = Make("wall", {0, 0}, kWall);
    wall->SetSize({2, 1});
    RaycastHit2D hit = Physics2D::Raycast({-3, 0}, {1, 0}, 10, kWallMask);
    ASSERT_EQ(hit.collider, wall);
    EXPECT_NEAR(hit.distance, 2, 1e-4f);
    EXPECT_EQ(hit.transform(), &wall->transform());

    // Moved by its parent, then scaled and offset, all without a frame in between.
    GameObject& root = engine.CreateGameObject("root");
    wall->transform().SetParent(&root.transform(), true);
    root.transform().SetLocalPosition({0, 5, 0});
    EXPECT_FALSE(Physics2D::Raycast({-3, 0}, {1, 0}, 10, kWallMask));
    EXPECT_EQ(Physics2D::Raycast({-3, 5}, {1, 0}, 10, kWallMask).collider, wall);
    wall->transform().SetLocalScale({2, 1, 1});
    // Width 2 scaled by 2 spans -2 to 2, so the near face is 1 away. The offset below is scaled as
    // well: 1 becomes 2, the wall spans 0 to 4 and the distance grows to 3.
    EXPECT_NEAR(Physics2D::Raycast({-3, 5}, {1, 0}, 10, kWallMask).distance, 1, 1e-4f);
    wall->SetOffset({1, 0});
    EXPECT_NEAR(Physics2D::Raycast({-3, 5}, {1, 0}, 10, kWallMask).distance, 3, 1e-4f);
    wall->SetSize({2, 0});  // rolled up
    EXPECT_FALSE(Physics2D::Raycast({-3, 5}, {1, 0}, 10, kWallMask));
}

TEST_F(PhysicsComponents, LeavingPlayLeavesEveryQueryAtOnce) {
    BoxCollider2D* wall = Make("wall", {0, 0}, kWall);
    std::vector<Collider2D*> found;
    // Asks the world afresh on each call. No frame is stepped between the changes below until the
    // last check, so each change has to show at once.
    auto count = [&] { return Physics2D::OverlapCircleAll({0, 0}, 0.1f, kWallMask, found); };
    ASSERT_EQ(count(), 1);
    wall->gameObject().SetActive(false);
    EXPECT_EQ(count(), 0);
    wall->gameObject().SetActive(true);
    EXPECT_EQ(count(), 1);
    wall->SetEnabled(false);
    EXPECT_EQ(count(), 0);
    wall->SetEnabled(true);
    GameObject* copy = engine.Instantiate(wall->gameObject());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(count(), 2);
    EXPECT_EQ(found[0], wall);  // creation order
    EXPECT_EQ(found[1], copy->GetComponent<BoxCollider2D>());
    // The destroyed wall is gone from queries before the frame that follows; that frame must leave
    // the copy in place.
    engine.Destroy(wall->gameObject());
    EXPECT_EQ(count(), 1);
    engine.Step(0);
    EXPECT_EQ(count(), 1);
}

TEST_F(PhysicsComponents, QueriesOfEveryColliderKind) {
    CircleCollider2D* trap = Make<CircleCollider2D>("trap", {-4, 0}, kTrap);
    PolygonCollider2D* poly = Make<PolygonCollider2D>("poly", {0, -6}, kWall);
    const Vec2 l[] = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
    poly->SetPoints(l);
    EdgeCollider2D* edge = Make<EdgeCollider2D>("edge", {0, 0}, kWall);
    const Vec2 e[] = {{-5, -3}, {-3, -3}};
    edge->SetPoints(e);
    BoxCollider2D* walker = Make("walker", {3, 3}, kWalker);
    walker->SetSize({0.4f, 0.8f});

    EXPECT_EQ(Physics2D::CircleCast({-6, 0}, 0.25f, {1, 0}, 5, 1u << kTrap).collider, trap);
    EXPECT_EQ(Physics2D::Raycast({1.5f, -2}, {0, -1}, 10, kWallMask).collider, poly);
    EXPECT_EQ(Physics2D::Raycast({-4, -4}, {0, 1}, 10, kWallMask).collider, edge);
    // The circle sits in the notch of the L, x 1 to 2 and y -5 to -4, 0.5 from both inner sides; a
    // hit would mean the notch had been filled.
    EXPECT_EQ(Physics2D::OverlapCircle({1.5f, -4.5f}, 0.2f, kWallMask), nullptr);
    EXPECT_EQ(Physics2D::OverlapBox({3, 3}, {0.4f, 0.8f}, 0, kWalkerMask), walker);
    EXPECT_EQ(Physics2D::OverlapBox({3, 3}, {0.4f, 0.8f}, 0, kWalkerMask, walker), nullptr);
    std::vector<Collider2D*> all;
    EXPECT_EQ(Physics2D::OverlapBoxAll({0, -2}, {12, 10}, 30, LayerMask::kAll, all), 4);
    std::vector<RaycastHit2D> hits;
    // The circle starts at x -6 with radius 4. Its rim meets the walker's lower left corner (2.8,
    // 2.6) after about 5.76 and touches the top of the L, at y -4, after 6, so the walker comes
    // first.
    ASSERT_EQ(Physics2D::CircleCastAll({-6, 0}, 4, {1, 0}, 12, LayerMask::kAll, hits), 4);
    EXPECT_EQ(hits[0].collider, trap);  // starts inside it and the edge: distance 0, by creation
    EXPECT_EQ(hits[1].collider, edge);
    EXPECT_EQ(hits[2].collider, walker);
    EXPECT_EQ(hits[3].collider, poly);

    // The object's layer is the collider's layer.
    walker->gameObject().SetLayer(kWall);
    engine.Step(0);
    EXPECT_EQ(Physics2D::OverlapBox({3, 3}, {0.4f, 0.8f}, 0, kWalkerMask), nullptr);
    EXPECT_EQ(Physics2D::OverlapBox({3, 3}, {0.4f, 0.8f}, 0, kWallMask), walker);
}

TEST_F(PhysicsComponents, TriggerEnterOnceThenStayOnBothSides) {
    BoxCollider2D* coin = Make("coin", {0, 0}, kItem, true);
    BoxCollider2D* walker = Make("walker", {5, 0}, kWalker);
    Listen(*coin);
    Listen(*walker);
    EXPECT_EQ(Frame(), "");
    walker->transform().SetLocalPosition({0.5f, 0, 0});
    EXPECT_EQ(Frame(), "coin:enter:walker walker:enter:coin");
    EXPECT_EQ(Frame(), "coin:stay:walker walker:stay:coin");
    EXPECT_EQ(Frame(), "coin:stay:walker walker:stay:coin");
    walker->transform().SetLocalPosition({5, 0, 0});
    // Parting logs nothing, as Recorder has no hook for it, but it ends the pair: the next overlap
    // is an enter again, not a stay.
    EXPECT_EQ(Frame(), "");
    walker->transform().SetLocalPosition({0, 0, 0});
    EXPECT_EQ(Frame(), "coin:enter:walker walker:enter:coin");
    // Leaving play and coming back is a new entry.
    walker->gameObject().SetActive(false);
    EXPECT_EQ(Frame(), "");
    walker->gameObject().SetActive(true);
    EXPECT_EQ(Frame(), "coin:enter:walker walker:enter:coin");
}

TEST_F(PhysicsComponents, IgnoredLayerPairsRaiseNothing) {
    BoxCollider2D* coin = Make("coin", {0, 0}, kItem, true);
    Make("wall", {0.5f, 0}, kWall);
    Make("walker", {-0.5f, 0}, kWalker);
    Listen(*coin);
    Physics2D::IgnoreLayerCollision(kItem, kWall);
    EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(kWall, kItem));
    EXPECT_EQ(Frame(), "coin:enter:walker");
    Physics2D::IgnoreLayerCollision(kItem, kWall, false);
    // The wall's overlap counts as new once the layers are no longer ignored, while the walker's
    // has lasted since the frame before.
    EXPECT_EQ(Frame(), "coin:enter:wall coin:stay:walker");
}

TEST_F(PhysicsComponents, ChildAreaReportsToTheBodyObject) {
    // A monster carries the body; its wake-up area is a trigger on a child object.
    GameObject& monster = engine.CreateGameObject("monster");
    // This body makes the monster the receiver for its child's trigger: area has no Recorder, so a
    // line that starts with monster came through the parent. The other side is handed the child's
    // collider, hence walker:enter:area.
    monster.AddComponent<Rigidbody2D>();
    Listen(*monster.AddComponent<CircleCollider2D>());  // its own body collider
    monster.GetComponent<CircleCollider2D>()->SetRadius(0.2f);
    monster.SetLayer(kTrap);
    CircleCollider2D* area =
        Make<CircleCollider2D>("area", {0, 0}, kItem, true, &monster.transform());
    area->SetRadius(3);
    monster.transform().SetLocalPosition({10, 0, 0});
    // Its centre is 2 from the monster's: inside the area's radius of 3, far outside the body
    // circle's 0.2.
    BoxCollider2D* walker = Make("walker", {8, 0}, kWalker);
    Listen(*walker);
    EXPECT_EQ(Frame(), "monster:enter:walker walker:enter:area");
    EXPECT_EQ(Frame(), "monster:stay:walker walker:stay:area");
    // The monster hides its area once it starts the chase: the pair ends there.
    area->gameObject().SetActive(false);
    EXPECT_EQ(Frame(), "");
}

TEST_F(PhysicsComponents, CallbacksMayTakeObjectsOutOfPlay) {
    BoxCollider2D* coin = Make("coin", {0, 0}, kItem, true);
    BoxCollider2D* first = Make("first", {0.2f, 0}, kWalker);
    BoxCollider2D* second = Make("second", {-0.2f, 0}, kWalker);
    Recorder* rc = Listen(*coin);
    Listen(*first);
    Listen(*second);
    // The coin is collected by whoever enters first and hides at once.
    rc->onEnter = [&](Component&) { coin->gameObject().SetActive(false); };
    // Hiding the coin from its own callback cancels the rest: first is not told of the coin, and
    // the pair with second is dropped.
    EXPECT_EQ(Frame(), "coin:enter:first");
    EXPECT_EQ(Frame(), "");

    // A walker destroyed by its own callback is skipped for the rest of the pass.
    BoxCollider2D* key = Make("key", {20, 0}, kItem, true);
    Listen(*key);
    BoxCollider2D* doomed = Make("doomed", {20, 0}, kWalker);
    Recorder* rd = Listen(*doomed);
    rd->onEnter = [&](Component&) { engine.Destroy(doomed->gameObject()); };
    BoxCollider2D* other = Make("other", {20.3f, 0}, kWalker);
    Listen(*other);
    // The destruction comes after doomed has logged its enter, so both sides of that pair are
    // heard, and the key then still meets other. doomed and other overlap too, but neither is a
    // trigger, so they raise nothing.
    EXPECT_EQ(Frame(), "key:enter:doomed doomed:enter:key key:enter:other other:enter:key");
    EXPECT_EQ(Frame(), "key:stay:other other:stay:key");
    (void)first, (void)second;
}

TEST_F(PhysicsComponents, OutlinesForTheDebugView) {
    Make("wall", {0, 0}, kWall);
    Make("coin", {3, 0}, kItem, true);
    int solid = 0, trigger = 0;
    // The flag sorts the segments: a box has four sides, so the wall adds 4 solid ones and the
    // coin 4 trigger ones.
    Physics2D::ForEachOutline([&](Vec2, Vec2, bool t) { (t ? trigger : solid)++; });
    EXPECT_EQ(solid, 4);
    EXPECT_EQ(trigger, 4);
}

}  // namespace
}  // namespace hw
