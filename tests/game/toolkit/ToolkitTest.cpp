/*
 * Exercises the gameplay helpers: the cached component lookup, the object pool, the pair type and
 * a set of static functions. Tests that need scene objects use a fixture owning an engine on a
 * fixed-step clock, and the pool fixture adds a template and a pool to it. Gtest builds a new
 * fixture for each test, so objects made in one test do not reach the next. The rest call the
 * functions directly, with expected values written out beside the inputs.
 */
#include <gtest/gtest.h>

#include <unordered_set>

#include "engine/core/Engine.h"
#include "game/toolkit/Extension.h"
#include "game/toolkit/Pair.h"
#include "game/toolkit/Pool.h"
#include "game/toolkit/Singleton.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;

class Manager : public Singleton<Manager> {};
class Effect : public hw::ComponentT<Effect> {};

struct ToolkitFixture : ::testing::Test {
    ToolkitFixture() { engine.clock().SetFixedStep(true); }
    hw::Engine engine;
};

TEST_F(ToolkitFixture, SingletonCachesUntilDestroyedAndNeverCreates) {
    EXPECT_EQ(Manager::instance(), nullptr);
    hw::GameObject& first = engine.CreateGameObject("first");
    Manager* a = first.AddComponent<Manager>();
    EXPECT_EQ(Manager::instance(), a);
    // A second call is served from the cache: even after deactivation (which a search would
    // skip) the same object comes back.
    first.SetActive(false);
    EXPECT_EQ(Manager::instance(), a);
    engine.Destroy(first);
    EXPECT_EQ(Manager::instance(), nullptr) << "destroyed counts as empty at once";
    // Made before any Step, so the lookup has to move on from the destroyed first object within
    // the same frame.
    Manager* b = engine.CreateGameObject("second").AddComponent<Manager>();
    EXPECT_EQ(Manager::instance(), b);
    engine.Step(kDt);
    EXPECT_EQ(engine.FindObjectOfType<Manager>(), b);
}

// The base constructor has run by now, so the engine is ready for the template. The template's
// position is away from the origin so that a copy which lost it would be noticed.
struct PoolFixture : ToolkitFixture {
    PoolFixture() {
        hw::GameObject& tmpl = engine.CreateTemplate("fx");
        tmpl.transform().SetLocalPosition({1, 2, 0});
        pool = engine.CreateGameObject("pool").AddComponent<Pool<Effect>>();
        pool->entityTemplate = tmpl.AddComponent<Effect>()->handle();
    }
    // Reads a slot directly, without going through GetEntity; i must be below the pool's current
    // size.
    Effect* Item(size_t i) { return pool->pool[i].Get(); }
    Pool<Effect>* pool;
};

TEST_F(PoolFixture, GetEntityReusesFirstIdleAndGrowsWhenAllActive) {
    // Each item handed out is still active when the next call comes, so none can be reused and the
    // pool grows to three.
    for (int i = 0; i < 3; ++i) pool->GetEntity();
    ASSERT_EQ(pool->pool.size(), 3u);
    EXPECT_EQ(Item(0)->transform().parent(), &pool->transform());
    EXPECT_EQ(Item(0)->transform().localPosition(), hw::Vec3(1, 2, 0));
    Item(1)->gameObject().SetActive(false);
    EXPECT_EQ(pool->GetEntity(), Item(1)) << "only the second is idle";
    EXPECT_FALSE(Item(1)->gameObject().activeSelf()) << "recycled items come back as left";
    // GetEntity does not activate what it recycles. Without this line the second item would still
    // be idle and the next call would return it instead of growing the pool to four.
    Item(1)->gameObject().SetActive(true);
    Effect* fourth = pool->GetEntity();
    EXPECT_EQ(pool->pool.size(), 4u);
    EXPECT_EQ(fourth, Item(3));
    EXPECT_EQ(pool->transform().childCount(), 4);
}

// Idle is judged by activity in the hierarchy, not by the item's own flag: both items are still
// switched on themselves, but their parent is off. Nothing changes between the calls, so the first
// item comes back twice.
TEST_F(PoolFixture, InactivePoolObjectMakesEveryItemIdle) {
    pool->GetEntity();
    pool->GetEntity();
    pool->gameObject().SetActive(false);
    EXPECT_EQ(pool->GetEntity(), Item(0));
    EXPECT_EQ(pool->GetEntity(), Item(0));
    EXPECT_EQ(pool->pool.size(), 2u);
}

TEST_F(PoolFixture, ItemDestroyedElsewhereIsSkippedNotReturned) {
    pool->GetEntity();
    pool->GetEntity();
    Item(1)->gameObject().SetActive(false);
    engine.Destroy(Item(0)->gameObject());
    Effect* got = pool->GetEntity();
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(got, Item(1));
}

TEST(Extension, ConvertToSttZeroFillsWithSignOutside) {
    // The length counts digits and not the sign, so -5 at length 2 gives three characters, "-05".
    // Longer numbers are never cut. The lowest int is written as a subtraction because 2147483648
    // does not fit an int, which also means its digits cannot come from plain negation.
    struct Case {
        int number, length;
        const char* want;
    } cases[] = {{5, 2, "05"}, {12, 2, "12"}, {123, 2, "123"}, {-5, 2, "-05"},
                 {0, 2, "00"}, {7, 0, "7"},   {42, 4, "0042"}, {-2147483647 - 1, 4, "-2147483648"},
                 {3, -1, "3"}};
    for (const Case& c : cases)
        EXPECT_EQ(Extension::ConvertToStt(c.number, c.length), c.want)
            << c.number << ", " << c.length;
    EXPECT_EQ(Extension::ConvertToStt(9), "0009");
}

TEST(Extension, AddDotGroupsThousands) {
    struct Case {
        int64_t n;
        const char* want;
    } cases[] = {
        {0, "0"}, {999, "999"}, {1000, "1.000"}, {1200000, "1.200.000"}, {-45678, "-45.678"}};
    for (const Case& c : cases) EXPECT_EQ(Extension::AddDot(c.n), c.want) << c.n;
}

struct FakeSource {
    float pitch = 1;
};
class SourceComponent : public hw::ComponentT<SourceComponent> {
  public:
    float pitch = 1;
};
// Starts at 0, so a value of at least 0.8 later shows that the setter was really called.
struct SetterSource {
    void SetPitch(float p) { value = p; }
    float value = 0;
};

TEST_F(ToolkitFixture, SetRandonPitchStaysInRangeAndIgnoresMissingSource) {
    FakeSource s;
    // Both start beyond the opposite end of the range, so the first draw replaces them.
    float lo = 2, hi = 0;
    for (int i = 0; i < 500; ++i) {
        Extension::SetRandonPitch(&s, 0.05f);
        lo = std::min(lo, s.pitch);
        hi = std::max(hi, s.pitch);
    }
    EXPECT_GE(lo, 0.95f);
    EXPECT_LE(hi, 1.05f);
    // With even draws over 0.95 to 1.05, one in five falls below 0.97, so 500 draws practically
    // cannot all miss it.
    EXPECT_LT(lo, 0.97f) << "spread over the range";
    EXPECT_GT(hi, 1.03f);
    SetterSource setter;
    Extension::SetRandonPitch(&setter, 0.2f);
    EXPECT_GE(setter.value, 0.8f);
    Extension::SetRandonPitch(static_cast<FakeSource*>(nullptr));
    auto* comp = engine.CreateGameObject("src").AddComponent<SourceComponent>();
    hw::Handle<SourceComponent> h = comp->handle();
    engine.Destroy(comp->gameObject());
    Extension::SetRandonPitch(h);  // destroyed: ignored
    EXPECT_EQ(comp->pitch, 1.0f);
}

TEST(Pair, EqualityHashAndEmptyReferences) {
    using P = Pair<std::string, std::string>;
    P a("hat", "red"), b("hat", "red"), c("hat", "blue");
    EXPECT_TRUE(a == b);
    EXPECT_TRUE(a.Equals(b));
    EXPECT_TRUE(a != c);
    EXPECT_EQ(a.GetHashCode(), b.GetHashCode());
    EXPECT_EQ(std::unordered_set<P>({a, b, c}).size(), 2u);
    EXPECT_FALSE(a.Equals(static_cast<const P*>(nullptr)));
    EXPECT_TRUE(P::Same(nullptr, nullptr));
    EXPECT_FALSE(P::Same(nullptr, &a));
    EXPECT_FALSE(P::Same(&a, nullptr));
    EXPECT_TRUE(P::Same(&a, &b));
    EXPECT_TRUE(P() == P("", ""));
    std::vector<P> list{c, a};
    // The search compares the first member only. Both entries have "hat", and the earlier one
    // wins; the result points into the list itself.
    EXPECT_EQ(Extension::Get(list, std::string("hat")), &list[0]);
    EXPECT_EQ(Extension::Get(list, std::string("cap")), nullptr);
}

TEST_F(ToolkitFixture, HierarchyHelpersIncludeHiddenChildren) {
    hw::GameObject& root = engine.CreateGameObject("root");
    hw::GameObject& hidden = engine.CreateGameObject("hidden", &root.transform());
    hw::GameObject& leaf = engine.CreateGameObject("leaf", &hidden.transform());
    hidden.SetActive(false);
    Effect* e1 = hidden.AddComponent<Effect>();
    // A second Effect on the same object: the collected list below holds only the first one of
    // each object.
    hidden.AddComponent<Effect>();
    Effect* e2 = leaf.AddComponent<Effect>();
    EXPECT_EQ(root.GetComponentInChildren<Effect>(), nullptr);
    EXPECT_EQ(Extension::GetComponentEvenInHiddenChildren<Effect>(root.transform()), e1);
    EXPECT_EQ(Extension::GetComponentsInAllChildren<Effect>(root.transform()),
              (std::vector<Effect*>{e1, e2}));
    // The search starts at the given transform itself, so the leaf's own Effect is found before
    // its parent's.
    EXPECT_EQ(Extension::GetTInParent<Effect>(&leaf.transform()), e2);
    EXPECT_EQ(Extension::GetTInParent<Effect>(nullptr), nullptr);
    Extension::SetLayerToEntireObject(root, 5);
    EXPECT_EQ(leaf.layer(), 5);
}

TEST(Extension, SmallMathAndListHelpers) {
    hw::Vec2 d = Extension::AngleToDirection(90);
    EXPECT_NEAR(d.x, 0, 1e-6);
    EXPECT_NEAR(d.y, 1, 1e-6);
    hw::Vec2 r = Extension::GetVectorFromAngle({1, 0}, 90);
    EXPECT_NEAR(r.x, 0, 1e-6);
    EXPECT_NEAR(r.y, 1, 1e-6);
    // The lower bound is excluded and the upper one included.
    EXPECT_FALSE(Extension::Inside(1, 1, 2));
    EXPECT_TRUE(Extension::Inside(2, 1, 2));
    std::vector<int> v{1, 2, 3};
    Extension::Swap(v, 0, 2);
    EXPECT_EQ(v, (std::vector<int>{3, 2, 1}));
    EXPECT_EQ(Extension::ToReverseArray(v), (std::vector<int>{1, 2, 3}));
    int x = 4;
    std::vector<int*> ptrs{nullptr, &x};
    EXPECT_TRUE(Extension::Contains(ptrs, &x));
    // A null entry is in the list, yet asking for null still answers false.
    EXPECT_FALSE(Extension::Contains(ptrs, static_cast<int*>(nullptr)));
}

TEST_F(ToolkitFixture, IsInsideAreaIsStrict) {
    hw::GameObject& go = engine.CreateGameObject("go");
    go.transform().SetPosition({1, 0, 0});
    // The arguments are a centre and a full size: a width of 2 reaches x = 1, and a point on the
    // edge is outside. The negative width below counts by its magnitude, reaching 1.05.
    EXPECT_FALSE(Extension::IsInsideArea(go.transform(), {0, 0}, {2, 2}));
    EXPECT_TRUE(Extension::IsInsideArea(go.transform(), {0, 0}, {-2.1f, 2}));
}

}  // namespace
