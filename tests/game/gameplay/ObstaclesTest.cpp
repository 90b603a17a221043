// Level elements that react to walkers, on small fixture levels walked through the engine:
// keys by colour, the door and its switch, the monster's chase, coins, bridge skins, and the
// effects going back to their pools.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/ParticleEffectData.h"
#include "engine/anim/SkeletonData.h"
#include "engine/data/AssetStore.h"
#include "engine/data/DocumentCheck.h"
#include "engine/data/DocumentLoader.h"
#include "engine/data/TypeRegistry.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/tween/TweenSystem.h"
#include "game/data/ConfigAsset.h"
#include "game/gameplay/Coin.h"
#include "game/gameplay/GameLayers.h"
#include "game/gameplay/GameplayFixture.h"
#include "game/gameplay/Hint.h"
#include "game/gameplay/HumanBridge.h"
#include "game/gameplay/LevelCheck.h"
#include "game/gameplay/LockKey.h"
#include "game/gameplay/Monster.h"
#include "game/gameplay/ScrollDoor.h"
#include "game/gameplay/ShippedAssetsWorld.h"
#include "game/toolkit/Services.h"
#include "support/ScopedTempDir.h"

using namespace gameplay_test;
namespace fs = std::filesystem;

namespace {

std::shared_ptr<const hw::SkeletonData> Skeleton(const char* file) {
    std::string error;
    auto d =
        hw::SkeletonData::Load((fs::path(HW_ASSETS_DIR) / "skeletons" / file).string(), &error);
    EXPECT_NE(d, nullptr) << error;
    return d;
}

struct Obstacles : GameplayFixture {
    Obstacles() {
        engine.AddSystem(hw::FramePhase::Animation, &animation);
        engine.AddSystem(hw::FramePhase::Animation, &tweens);
        Services::tweens = &tweens;
        hw::GameObject& psTmpl = engine.CreateTemplate("item ps");
        psTmpl.AddComponent<hw::ParticleEffect>();
        gp->takeItemPSPool = MakeParticlePool("takeItemPS", psTmpl, gp->gameObject());
    }
    ~Obstacles() override {
        Services::Reset();
        engine.RemoveSystem(&tweens);
        engine.RemoveSystem(&animation);
    }

    /// A pickup of type T with a trigger box at `pos`.
    template <class T>
    T* Pickup(hw::Vec2 pos, hw::Vec2 size = {0.6f, 0.6f}) {
        hw::GameObject& go = engine.CreateGameObject("pickup");
        go.transform().SetPosition({pos, 0});
        auto* box = go.AddComponent<hw::BoxCollider2D>();
        box->SetSize(size);
        box->SetIsTrigger(true);
        return go.AddComponent<T>();
    }

    LockKey* Key(EColor c, hw::Vec2 pos) {
        LockKey* k = Pickup<LockKey>(pos);
        k->color = c;
        return k;
    }

    /// Plays one crowd of `n` walking straight up from (x, 0) to a house at (x, top).
    LinePath* Walk(Level*& l, EColor crowd, int n, float top, bool locked, float x = 0) {
        l = PlayLevel({{crowd, n, {x, 0}}}, {{crowd, n, {x, top}, locked}});
        LinePath* line = GiveLine(Station(*l, 0), House(*l, 0), {x, 0.25f}, {x, top});
        return line;
    }

    hw::AnimationSystem animation;
    hw::TweenSystem tweens{engine.clock()};
};

}  // namespace

// ---- keys ---------------------------------------------------------------------------------

TEST_F(Obstacles, KeyOpensOnlyTheHouseOfItsColourAndSavesTheWalkersBehindIt) {
    struct Case {
        const char* name;
        EColor crowd;
        EColor key;
        bool unlocks;
    } cases[] = {{"right colour", EColor::blue, EColor::blue, true},
                 {"wrong colour", EColor::blue, EColor::pink, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A second locked house, of the pink key's colour, that no walker may open for it.
        Level* l = PlayLevel({{c.crowd, 3, {0, 0}}},
                             {{c.crowd, 3, {0, 6}, true}, {EColor::pink, 1, {4, 6}, true}});
        LinePath* line = GiveLine(Station(*l, 0), House(*l, 0), {0, 0.25f}, {0, 6});
        LockKey* key = Key(c.key, {0, 2});
        engine.Step(kStep);  // the key finds its house
        ASSERT_TRUE(l->CheckAndGo());
        StepUntil([&] { return !line->transporting; });
        TargetStation& house = House(*l, 0);
        EXPECT_EQ(key->triggered, c.unlocks);
        EXPECT_EQ(house.locked(), !c.unlocks);
        // The head takes the key on its way, so all three reach an open house; a wrong key
        // stays where it lies and the locked house kills the whole crowd.
        EXPECT_EQ(house.arrivedwalkerCount, c.unlocks ? 3 : 0);
        StepUntil([] { return false; }, 30);  // the key's flight (0.2 s) ends
        EXPECT_EQ(key->gameObject().activeSelf(), !c.unlocks);
        EXPECT_TRUE(House(*l, 1).locked());
        if (c.unlocks) {
            EXPECT_NEAR(Pos2(*key).y, 3.0f, 1e-4f);  // rose one unit
        }
        engine.Destroy(l->gameObject());
        engine.Destroy(key->gameObject());
        engine.Destroy(line->gameObject());
        engine.Step(kStep);
    }
}

TEST_F(Obstacles, KeyTouchedByAnotherColourFirstIsStillTakenByItsOwn) {
    // The pink line crosses the key a quarter of the way through the walk, the blue one two
    // thirds in, well apart so the walkers do not meet.
    Level* l = PlayLevel({{EColor::blue, 1, {0, -6}}, {EColor::pink, 1, {-1.5f, 2}}},
                         {{EColor::blue, 1, {0, 6}, true}, {EColor::pink, 1, {4.5f, 2}}});
    LinePath* blue = GiveLine(Station(*l, 0), House(*l, 0), {0, -5.75f}, {0, 6});
    GiveLine(Station(*l, 1), House(*l, 1), {-1.5f, 2}, {4.5f, 2});
    LockKey* key = Key(EColor::blue, {0, 2});
    engine.Step(kStep);
    ASSERT_TRUE(l->CheckAndGo());
    Walker* pink = (*Station(*l, 1).walkers)[0].Get();
    bool pinkPassed = false, takenBeforePink = false;
    StepUntil([&] {
        if (!pinkPassed && Pos2(*pink).x > 0.5f) {
            pinkPassed = true;
            takenBeforePink = key->triggered;
        }
        return !blue->transporting;
    });
    ASSERT_TRUE(pinkPassed);
    EXPECT_FALSE(takenBeforePink);  // the pink walker went over it and left it
    EXPECT_TRUE(key->triggered);
    EXPECT_FALSE(House(*l, 0).locked());
    EXPECT_EQ(House(*l, 0).arrivedwalkerCount, 1);
    EXPECT_EQ(House(*l, 1).arrivedwalkerCount, 1);
}

TEST_F(Obstacles, KeyWithNoHouseOfItsColourIsTakenWithoutFault) {
    Level* l = nullptr;
    LinePath* line = Walk(l, EColor::green, 1, 4, false);
    LockKey* key = Key(EColor::green, {0, 2});
    gp->playingLevel = {};  // found no level on its first frame
    engine.Step(kStep);
    gp->playingLevel = l->handle();
    EXPECT_EQ(key->home.Get(), nullptr);
    ASSERT_TRUE(l->CheckAndGo());
    StepUntil([&] { return !line->transporting; });
    EXPECT_TRUE(key->triggered);
    EXPECT_EQ(House(*l, 0).arrivedwalkerCount, 1);
}

// ---- door -----------------------------------------------------------------------------------

TEST_F(Obstacles, DoorThreeUnitsHighOpensInThreeEighthsOfASecondAfterItsSwitch) {
    // Root: the door component and the body; child "door": the picture and the trap box, its
    // origin at the door's top edge; child "switch": the trigger the walkers press.
    hw::GameObject& root = engine.CreateGameObject("door root");
    root.AddComponent<hw::Rigidbody2D>();
    ScrollDoor* door = root.AddComponent<ScrollDoor>();
    hw::GameObject& panel = engine.CreateGameObject("door", &root.transform());
    panel.SetLayer(kTrapLayer);
    panel.transform().SetLocalPosition({0, 4, 0});
    auto* sr = panel.AddComponent<hw::SpriteRenderer>();
    sr->size = {1, 3};
    auto* box = panel.AddComponent<hw::BoxCollider2D>();
    box->SetSize({1, 3});
    box->SetOffset({0, -1.5f});
    hw::GameObject& sw = engine.CreateGameObject("switch", &root.transform());
    sw.transform().SetLocalPosition({3, 0, 0});
    auto* swBox = sw.AddComponent<hw::BoxCollider2D>();
    swBox->SetSize({0.5f, 0.5f});
    swBox->SetIsTrigger(true);
    door->scrollSpr = sr->handle();
    door->box = box->handle();
    door->switcher = sw.AddComponent<hw::SpriteRenderer>()->handle();
    door->switcherOnSpr.src = {1, 2, 3, 4};
    engine.Step(kStep);
    EXPECT_EQ(door->size, hw::Vec2(1, 3));
    const uint32_t trap = data->trapLM.value;
    // Closed: the door is an obstacle on the trap layer, and not a wall.
    EXPECT_NE(hw::Physics2D::OverlapBox({0, 2.5f}, {0.2f, 0.2f}, 0, trap), nullptr);
    EXPECT_EQ(hw::Physics2D::OverlapBox({0, 2.5f}, {0.2f, 0.2f}, 0, data->platformLM.value),
              nullptr);

    Spawn(EColor::yellow, {3, -0.2f});  // any walker presses it, of any colour
    engine.Step(kStep);
    ASSERT_TRUE(door->triggered);
    EXPECT_EQ(door->switcher.Get()->sprite.src.w, 3);
    // 3 units at 8 per second: 22.5 frames of 1/60 s, so open on the 23rd.
    StepUntil([] { return false; }, 11);
    EXPECT_NEAR(door->size.y, 3 - 11 * 8 * kStep, 1e-4f);
    EXPECT_NEAR(sr->size.y, door->size.y, 1e-6f);
    EXPECT_NEAR(box->offset().y, -door->size.y * 0.5f, 1e-6f);
    // Its top edge stays put while it rolls up.
    EXPECT_EQ(hw::Physics2D::OverlapBox({0, 1.3f}, {0.2f, 0.2f}, 0, trap), nullptr);
    EXPECT_NE(hw::Physics2D::OverlapBox({0, 3.8f}, {0.2f, 0.2f}, 0, trap), nullptr);
    StepUntil([] { return false; }, 11);
    EXPECT_GT(door->size.y, 0);
    engine.Step(kStep);
    EXPECT_EQ(door->size.y, 0);
    EXPECT_EQ(hw::Physics2D::OverlapBox({0, 4}, {1, 6}, 0, trap), nullptr);
    // A second walker on the switch changes nothing.
    Spawn(EColor::blue, {3, -0.2f});
    StepUntil([] { return false; }, 3);
    EXPECT_EQ(door->size.y, 0);
}

// ---- monster --------------------------------------------------------------------------------

namespace {

struct MonsterParts {
    Monster* monster;
    hw::GameObject* area;
};

}  // namespace

TEST_F(Obstacles, MonsterTakesItsFacingFromItsAuthoredScale) {
    struct Case {
        hw::Vec3 scale;
        float lookDir;
    } cases[] = {{{2, 2, 1}, 1}, {{-2, 2, 1}, -1}, {{0, 1.5f, 1}, 1}};
    for (const Case& c : cases) {
        hw::GameObject& go = engine.CreateGameObject("monster");
        go.transform().SetLocalScale(c.scale);
        Monster* m = go.AddComponent<Monster>();
        engine.Step(kStep);
        EXPECT_EQ(m->lookDir, c.lookDir) << c.scale.x;
        EXPECT_EQ(m->scale, c.scale.y);
        EXPECT_EQ(m->scales, c.scale);
        EXPECT_FALSE(m->chase);
    }
}

TEST_F(Obstacles, MonsterChasesTheHeadOfTheQueueFacingItAndStopsWhenTheQueueEmpties) {
    Level* l = nullptr;
    LinePath* line = Walk(l, EColor::blue, 3, 8, false, 2);
    // Authored facing left, to the left of the line; its wake-up area reaches the line. It has
    // no body here, so the walkers survive and the queue empties by arrival.
    hw::GameObject& go = engine.CreateGameObject("monster");
    go.transform().SetPosition({-1, 3, 0});
    go.transform().SetLocalScale({-0.8f, 0.8f, 1});
    go.AddComponent<hw::Rigidbody2D>();
    Monster* m = go.AddComponent<Monster>();
    m->chaseSpeed = 1.5f;
    hw::GameObject& area = engine.CreateGameObject("wake", &go.transform());
    auto* circle = area.AddComponent<hw::CircleCollider2D>();
    circle->SetRadius(3.6f);  // 4.5 in the world at this scale: reaches x = 2 near y = 3
    circle->SetIsTrigger(true);
    auto* picture = area.AddComponent<hw::SpriteRenderer>();
    m->trigger = area.handle();
    engine.Step(kStep);
    EXPECT_EQ(picture->size, (hw::Vec2{7.2f, 7.2f})) << "the area's picture covers its circle";
    EXPECT_EQ(m->lookDir, -1);
    EXPECT_EQ(m->level.Get(), l);

    // Walkers standing in the area before the level plays do not wake it.
    StepUntil([] { return false; }, 5);
    EXPECT_FALSE(m->chase);

    ASSERT_TRUE(l->CheckAndGo());
    int woke = StepUntil([&] { return m->chase; }, 600);
    ASSERT_TRUE(m->chase) << woke;
    EXPECT_EQ(m->path.Get(), line);
    EXPECT_FALSE(area.activeSelf());  // hidden once the chase starts

    hw::Vec2 last = Pos2(*m);
    int checked = 0;
    while (m->chase && checked < 1200) {
        // The monster reads the queue before the walk moves on in the frame.
        Walker* expected = line->GetHeadWalker();
        hw::Vec2 headAt = expected != nullptr ? Pos2(*expected) : hw::Vec2{};
        engine.Step(kStep);
        ++checked;
        hw::Vec2 now = Pos2(*m);
        EXPECT_LE(hw::Vec2::Distance(last, now), m->chaseSpeed * kStep + 1e-4f);
        if (Walker* head = m->target.Get()) {
            EXPECT_EQ(head, expected);
            float side = headAt.x - last.x >= 0 ? 1.0f : -1.0f;
            EXPECT_EQ(m->lookDir, side);
            EXPECT_FLOAT_EQ(go.transform().localScale().x, 0.8f * side);
            EXPECT_FLOAT_EQ(go.transform().localScale().y, 0.8f);
        }
        last = now;
    }
    // It was slower than the walkers: they all got home and the chase ended there.
    EXPECT_FALSE(m->chase);
    EXPECT_EQ(m->target.Get(), nullptr);
    EXPECT_EQ(House(*l, 0).arrivedwalkerCount, 3);
    EXPECT_GT(Pos2(*m).x, -1.0f);                    // it did move towards the line
    EXPECT_EQ(go.transform().localScale().x, 0.8f);  // the head was to its right

    // Idle for good: stays put, and the hidden area wakes nothing.
    hw::Vec2 stopped = Pos2(*m);
    StepUntil([] { return false; }, 30);
    EXPECT_EQ(Pos2(*m), stopped);
    EXPECT_FALSE(m->chase);
}

TEST_F(Obstacles, MonsterLandsOnItsTargetWhenCloserThanOneStep) {
    Level* l = nullptr;
    LinePath* line = Walk(l, EColor::pink, 1, 8, false);
    hw::GameObject& go = engine.CreateGameObject("monster");
    Monster* m = go.AddComponent<Monster>();
    m->chaseSpeed = 1000;
    engine.Step(kStep);
    ASSERT_TRUE(l->CheckAndGo());
    engine.Step(kStep);
    m->chase = true;
    m->path = line->handle();
    engine.Step(kStep);
    Walker* head = line->GetHeadWalker();
    ASSERT_NE(head, nullptr);
    // The walker moves after the monster in the frame, so compare with where it was.
    EXPECT_LT(hw::Vec2::Distance(Pos2(*m), Pos2(*head)), 0.2f);
}

// ---- coins ----------------------------------------------------------------------------------

TEST_F(Obstacles, CoinsAreCountedOnceEachForTheVictoryScreen) {
    Level* l = nullptr;
    LinePath* line = Walk(l, EColor::yellow, 3, 7, false);
    gp->collectedCoin = 0;
    Coin* coins[] = {Pickup<Coin>({0, 2}), Pickup<Coin>({0, 3.5f}), Pickup<Coin>({0, 5})};
    Coin* aside = Pickup<Coin>({4, 3});  // off the line
    engine.Step(kStep);
    ASSERT_TRUE(l->CheckAndGo());
    StepUntil([&] { return !line->transporting; });
    // Three walkers cross each coin: the first takes it, the others find it gone.
    EXPECT_EQ(gp->collectedCoin, 3);
    EXPECT_FALSE(aside->triggered);
    StepUntil([] { return false; }, 30);  // the last flight (0.3 s) ends
    for (Coin* c : coins) {
        EXPECT_TRUE(c->triggered);
        EXPECT_FALSE(c->gameObject().activeSelf());
    }
    EXPECT_TRUE(aside->gameObject().activeSelf());
    // Each take showed an item effect from the pool.
    EXPECT_GE(gp->takeItemPSPool.Get()->pool.size(), 1u);
}

TEST_F(Obstacles, OnlyWalkersTakeCoinsUnderTheGamesLayerPairs) {
    ApplyGameLayerCollisions();
    Level* l = nullptr;
    LinePath* line = Walk(l, EColor::yellow, 1, 7, false);
    gp->collectedCoin = 0;
    // A coin under a wake-up area, one on a wall's end, one under a trap, one on the line.
    Coin* underArea = Pickup<Coin>({3, 2});
    hw::GameObject& area = engine.CreateGameObject("wake");
    area.transform().SetPosition({3, 2, 0});
    area.AddComponent<hw::Rigidbody2D>();
    auto* circle = area.AddComponent<hw::CircleCollider2D>();
    circle->SetRadius(1.5f);
    circle->SetIsTrigger(true);
    Coin* onWall = Pickup<Coin>({-3, 2});
    hw::GameObject& wall = engine.CreateGameObject("wall");
    wall.SetLayer(kWallLayer);
    wall.transform().SetPosition({-3, 2, 0});
    wall.AddComponent<hw::BoxCollider2D>()->SetSize({2, 0.4f});
    Coin* underTrap = Pickup<Coin>({-3, 5});
    hw::GameObject& trap = engine.CreateGameObject("trap");
    trap.SetLayer(kTrapLayer);
    trap.AddComponent<hw::Rigidbody2D>();
    trap.transform().SetPosition({-3, 5, 0});
    trap.AddComponent<hw::BoxCollider2D>()->SetSize({1, 1});
    Coin* onLine = Pickup<Coin>({0, 3});
    StepUntil([] { return false; }, 5);
    EXPECT_EQ(gp->collectedCoin, 0);
    ASSERT_TRUE(l->CheckAndGo());
    StepUntil([&] { return !line->transporting; });
    EXPECT_TRUE(onLine->triggered);
    EXPECT_FALSE(underArea->triggered);
    EXPECT_FALSE(onWall->triggered);
    EXPECT_FALSE(underTrap->triggered);
    EXPECT_EQ(gp->collectedCoin, 1);
}

// ---- hints ----------------------------------------------------------------------------------

TEST_F(Obstacles, HintLineRunsThroughItsActivePointsInTheColoursLineColour) {
    auto d = std::make_shared<GameData>(*data);
    d->colors = {{0, 0, 1, 1}, {0, 1, 0, 1}, {1, 0.5f, 0.5f, 1}, {1, 1, 0, 1}};
    gp->data = d;
    hw::GameObject& tmpl = engine.CreateTemplate("hint");
    tmpl.AddComponent<hw::LineRenderer>();
    tmpl.AddComponent<Hint>()->color = EColor::pink;
    hw::GameObject& a = engine.CreateGameObject("a", &tmpl.transform());
    a.transform().SetLocalPosition({1, 0, 0});
    hw::GameObject& a1 = engine.CreateGameObject("a1", &a.transform());
    a1.transform().SetLocalPosition({0, 1, 0});
    hw::GameObject& off = engine.CreateGameObject("off", &tmpl.transform());
    off.transform().SetLocalPosition({9, 9, 0});
    off.SetActive(false);
    hw::GameObject& b = engine.CreateGameObject("b", &tmpl.transform());
    b.transform().SetLocalPosition({2, 2, 0});

    hw::GameObject& parent = engine.CreateGameObject("level");
    parent.transform().SetPosition({5, 5, 0});
    Hint* h = engine.Instantiate(*tmpl.GetComponent<Hint>(), &parent.transform());
    EXPECT_EQ(h->gameObject().name(), "hint pink");
    ASSERT_EQ(h->points.size(), 4u);  // itself, a, a1 (depth first), b; not the hidden one
    hw::LineRenderer* line = h->GetComponent<hw::LineRenderer>();
    ASSERT_EQ(line->positions.size(), 4u);
    hw::Vec3 expect[] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {2, 2, 0}};
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(line->positions[i], expect[i]) << i;
    EXPECT_FALSE(line->useWorldSpace);  // follows the level when it moves
    hw::Color c{1, 0.5f, 0.5f, 0.3f};
    EXPECT_EQ(line->startColor, c);
    EXPECT_EQ(line->endColor, c);

    // Authored without a renderer (as levels usually are), it still draws.
    hw::GameObject& bare = engine.CreateTemplate("bare");
    bare.AddComponent<Hint>()->color = EColor::green;
    hw::GameObject& p = engine.CreateGameObject("p", &bare.transform());
    p.transform().SetLocalPosition({0, 3, 0});
    Hint* h2 = engine.Instantiate(*bare.GetComponent<Hint>(), &parent.transform());
    hw::LineRenderer* added = h2->GetComponent<hw::LineRenderer>();
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->positions.size(), 2u);
    EXPECT_EQ(added->startColor, (hw::Color{0, 1, 0, 0.3f}));
}

TEST_F(Obstacles, EachAcceptedLineClosesTheFirstHintOfItsColourStillShown) {
    // Two crowds of one colour have two hints of that colour.
    hw::GameObject& root = engine.CreateGameObject("level");
    Level* l = root.AddComponent<Level>();
    hw::GameObject& group = engine.CreateGameObject("hints", &root.transform());
    auto hint = [&](EColor c) {
        hw::GameObject& go = engine.CreateGameObject("hint", &group.transform());
        Hint* h = go.AddComponent<Hint>();
        h->color = c;
        l->hints.push_back(h->handle());
        return &go;
    };
    hw::GameObject* blue1 = hint(EColor::blue);
    hw::GameObject* pink = hint(EColor::pink);
    hw::GameObject* blue2 = hint(EColor::blue);
    group.SetActive(false);  // no tutorial: the hints start hidden

    l->CloseHint(EColor::blue);  // the first blue line
    l->OpenHints();              // then a hint is bought
    EXPECT_FALSE(blue1->activeInHierarchy());
    EXPECT_TRUE(blue2->activeInHierarchy());
    l->CloseHint(EColor::blue);  // the second blue line hides the second hint
    EXPECT_FALSE(blue2->activeInHierarchy());
    EXPECT_TRUE(pink->activeInHierarchy());
    l->CloseHint(EColor::blue);  // none of that colour left open: nothing changes
    l->CloseHint(EColor::yellow);
    EXPECT_TRUE(pink->activeInHierarchy());
}

// ---- stations and houses as loaded ----------------------------------------------------------

TEST_F(Obstacles, CrowdsAndHousesTakeTheirNamesAndLabelsWhenLoaded) {
    ShippedAssetsWorld w;
    ASSERT_TRUE(w.ready);
    hw::test::ScopedTempDir dir("hw-obstacles-names");
    std::ofstream(dir / "level.json") << R"({
      "id": "level", "components": [{"type": "Level", "startStations": ["s1"],
                                     "targetStations": ["one", "three"]}],
      "children": [
        {"prefab": "prefabs/start_station.json", "id": "s1", "transform": {"position": [0, -4]},
         "overrides": {"StartStation/_color": "pink", "StartStation/walkerCount": 4,
                       "StartStation/level": "level"}},
        {"prefab": "prefabs/house.json", "id": "one", "transform": {"position": [-2, 5]},
         "overrides": {"TargetStation/_color": "pink"}},
        {"prefab": "prefabs/house.json", "id": "three", "transform": {"position": [2, 5]},
         "overrides": {"TargetStation/_color": "yellow", "TargetStation/walkerRequire": 3}}]})";
    hw::DocumentLoader loader(engine, w.registry, dir.path(), &w.store);
    loader.SetFallbackRoots({HW_ASSETS_DIR});
    hw::LoadReport report;
    hw::GameObject* level = loader.InstantiatePrefab("level.json", nullptr, report);
    for (const std::string& line : report.Lines()) ADD_FAILURE() << line;
    ASSERT_NE(level, nullptr);
    Level* l = level->GetComponent<Level>();
    EXPECT_EQ(l->startStations[0]->gameObject().name(), "[pink] Start 4");
    struct Case {
        const char* name;
        bool counter;  // label and counter shown
    } cases[] = {{"[pink] HOUSE", false}, {"[yellow] HOUSE", true}};
    for (size_t i = 0; i < 2; ++i) {
        const TargetStation* h = l->targetStations[i].Get();
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(h->gameObject().name(), cases[i].name);
        ASSERT_NE(h->labelSR.Get(), nullptr);
        ASSERT_NE(h->houseText.Get(), nullptr);
        EXPECT_EQ(h->labelSR->enabled(), cases[i].counter);
        EXPECT_EQ(h->houseText->enabled(), cases[i].counter);
        EXPECT_TRUE(h->houseSR->enabled()) << "the house itself always shows";
    }
}

// ---- walkers' touch targets -----------------------------------------------------------------

TEST_F(Obstacles, TouchTargetsTakeNoPickupsAndAreInNoMask) {
    ApplyGameLayerCollisions();
    for (int layer = 0; layer < hw::LayerMask::kLayerCount; ++layer)
        EXPECT_TRUE(hw::Physics2D::GetIgnoreLayerCollision(kLayerWalkerTouch, layer)) << layer;

    ShippedAssetsWorld w;
    ASSERT_TRUE(w.ready);
    hw::LoadReport report;
    auto config = LoadConfigAsset<GameData>(w.registry, w.store, "config/game_data.json", report);
    ASSERT_NE(config, nullptr);
    for (uint32_t mask : {uint32_t(config->platformLM), uint32_t(config->walkerLM),
                          uint32_t(config->homeLM), uint32_t(config->trapLM)})
        EXPECT_EQ(mask & kWalkerTouchMask, 0u);

    hw::DocumentLoader loader(engine, w.registry, HW_ASSETS_DIR, &w.store);
    hw::GameObject* tmpl = loader.LoadTemplate("prefabs/walker_blue.json", report);
    for (const std::string& line : report.Lines()) ADD_FAILURE() << line;
    ASSERT_NE(tmpl, nullptr);
    gp->walkerPrefabs[size_t(ColorIndex(EColor::blue))] = tmpl->GetComponent<Walker>()->handle();
    Walker* walker = Spawn(EColor::blue, {0, 0});
    ASSERT_NE(walker->touchTarget.Get(), nullptr);
    gp->collectedCoin = 0;
    // Over the head: only the touch target reaches it.
    Coin* overHead = Pickup<Coin>({0, 1.05f}, {0.3f, 0.3f});
    StepUntil([] { return false; }, 5);
    EXPECT_FALSE(overHead->triggered);
    EXPECT_EQ(gp->collectedCoin, 0);
    // At the feet the body takes it as before.
    Coin* atFeet = Pickup<Coin>({0, 0.3f}, {0.3f, 0.3f});
    StepUntil([] { return false; }, 5);
    EXPECT_TRUE(atFeet->triggered);
    EXPECT_FALSE(overHead->triggered);
    EXPECT_EQ(gp->collectedCoin, 1);
}

// ---- bridges --------------------------------------------------------------------------------

TEST_F(Obstacles, BridgeSkinIsColourAndTwoDigitSkinNumber) {
    struct Case {
        EColor color;
        int skinId;
        const char* name;
    } cases[] = {{EColor::blue, 0, "blue_01"},
                 {EColor::pink, 1, "pink_02"},
                 {EColor::yellow, 9, "yellow_10"},
                 {EColor::green, 99, "green_100"}};
    for (const Case& c : cases) EXPECT_EQ(HumanBridge::SkinName(c.color, c.skinId), c.name);

    // The shipped figure has the first two skins of every colour.
    auto sd = Skeleton("bridge.json");
    ASSERT_NE(sd, nullptr);
    for (EColor col : {EColor::blue, EColor::green, EColor::pink, EColor::yellow})
        for (int s : {0, 1}) EXPECT_NE(sd->FindSkin(HumanBridge::SkinName(col, s)), nullptr);

    hw::GameObject& go = engine.CreateGameObject("bridge");
    go.SetActive(false);
    auto* sk = go.AddComponent<hw::SkeletonAnimation>();
    sk->skeletonData = sd;
    auto* r = go.AddComponent<hw::SkeletonRenderer>();
    HumanBridge* b = go.AddComponent<HumanBridge>();
    b->_color = EColor::green;
    b->skeleton = sk->handle();
    b->sortingGroup = r->handle();
    EXPECT_EQ(b->AuthoredName(), "[green] Bridge");
    b->SetData(1, 0.7f, 12);
    EXPECT_TRUE(go.activeSelf());
    ASSERT_NE(sk->skeleton().CurrentSkin(), nullptr);
    EXPECT_EQ(sk->skeleton().CurrentSkin()->name, "green_02");
    EXPECT_EQ(go.transform().localScale(), hw::Vec3(0.7f, 0.7f, 0.7f));
    EXPECT_EQ(r->sortingOrder, 12);
}

// ---- effect pools ---------------------------------------------------------------------------

TEST_F(Obstacles, HitEffectHidesWhenItsAnimationEndsAndIsReused) {
    auto sd = Skeleton("hit.json");
    ASSERT_NE(sd, nullptr);
    const hw::Animation* anim = sd->FindAnimation("hit");
    ASSERT_NE(anim, nullptr);
    hw::GameObject& tmpl = engine.CreateTemplate("hit fx");
    tmpl.SetActive(false);
    tmpl.AddComponent<hw::SkeletonAnimation>()->skeletonData = sd;
    tmpl.AddComponent<EffectSkeleton>()->effectName = "hit";
    hw::GameObject& poolGo = engine.CreateGameObject("hits");
    HitPool* pool = poolGo.AddComponent<HitPool>();
    pool->entityTemplate = tmpl.GetComponent<EffectSkeleton>()->handle();

    EffectSkeleton* fx = pool->GetEntity();
    ASSERT_NE(fx, nullptr);
    fx->gameObject().SetActive(true);
    EXPECT_NE(pool->GetEntity(), fx);  // busy while it plays: a second one is made
    ASSERT_EQ(pool->pool.size(), 2u);
    pool->pool[1].Get()->gameObject().SetActive(false);
    int frames = StepUntil([&] { return !fx->gameObject().activeSelf(); }, 600);
    EXPECT_FALSE(fx->gameObject().activeSelf());
    EXPECT_NEAR(frames * kStep, anim->duration, 2 * kStep);
    EXPECT_EQ(pool->GetEntity(), fx);
    // Reused, it plays again from the start and hides again.
    fx->gameObject().SetActive(true);
    frames = StepUntil([&] { return !fx->gameObject().activeSelf(); }, 600);
    EXPECT_NEAR(frames * kStep, anim->duration, 2 * kStep);
    EXPECT_EQ(pool->pool.size(), 2u);
}

TEST_F(Obstacles, EffectWithoutItsAnimationHidesAtOnceInsteadOfHoldingItsPoolSlot) {
    hw::GameObject& tmpl = engine.CreateTemplate("bad fx");
    tmpl.AddComponent<hw::SkeletonAnimation>()->skeletonData = Skeleton("hit.json");
    tmpl.AddComponent<EffectSkeleton>()->effectName = "no such animation";
    hw::GameObject& poolGo = engine.CreateGameObject("hits");
    HitPool* pool = poolGo.AddComponent<HitPool>();
    pool->entityTemplate = tmpl.GetComponent<EffectSkeleton>()->handle();
    EffectSkeleton* fx = pool->GetEntity();
    fx->gameObject().SetActive(true);
    engine.Step(kStep);
    EXPECT_FALSE(fx->gameObject().activeSelf());
    EXPECT_EQ(pool->GetEntity(), fx);
}

TEST_F(Obstacles, ItemEffectFinishesAndGoesBackToItsPool) {
    std::string error;
    auto pd = hw::ParticleEffectData::Load(
        (fs::path(HW_ASSETS_DIR) / "effects" / "item_taken.json").string(), &error);
    ASSERT_NE(pd, nullptr) << error;
    hw::GameObject& tmpl = engine.CreateTemplate("item fx");
    tmpl.SetActive(false);
    tmpl.AddComponent<hw::ParticleEffect>()->effectData = pd;
    hw::GameObject& poolGo = engine.CreateGameObject("items");
    ParticlePool* pool = poolGo.AddComponent<ParticlePool>();
    pool->entityTemplate = tmpl.GetComponent<hw::ParticleEffect>()->handle();
    gp->takeItemPSPool = pool->handle();

    // Two coins taken far apart in time share one effect; two at once need two.
    Spawn(EColor::blue, {0, -0.25f});
    Coin* first = Pickup<Coin>({0, 0});
    engine.Step(kStep);
    ASSERT_TRUE(first->triggered);
    ASSERT_EQ(pool->pool.size(), 1u);
    hw::ParticleEffect* fx = pool->pool[0].Get();
    StepUntil([&] { return !fx->gameObject().activeSelf(); }, 1200);
    ASSERT_FALSE(fx->gameObject().activeSelf());
    Coin* second = Pickup<Coin>({0, 0});
    engine.Step(kStep);
    ASSERT_TRUE(second->triggered);
    EXPECT_EQ(pool->pool.size(), 1u);
    EXPECT_TRUE(fx->gameObject().activeSelf());
    EXPECT_NEAR(Pos2(*fx).x, 0, 1e-5f);
}

// ---- shipped prefabs ------------------------------------------------------------------------

TEST_F(Obstacles, ShippedPrefabsAreWiredAsTheCodeExpects) {
    ShippedAssetsWorld w;
    ASSERT_TRUE(w.ready);
    hw::TypeRegistry& registry = w.registry;
    hw::AssetStore& store = w.store;
    for (const char* path :
         {"prefabs/key.json", "prefabs/key_blue.json", "prefabs/key_green.json",
          "prefabs/key_pink.json", "prefabs/key_yellow.json", "prefabs/coin.json",
          "prefabs/monster.json", "prefabs/door.json", "prefabs/bridge.json"}) {
        std::vector<std::string> problems;
        EXPECT_TRUE(hw::CheckDocument(path, problems, registry, HW_ASSETS_DIR, &store)) << path;
        for (const std::string& p : problems) ADD_FAILURE() << p;
    }
    hw::DocumentLoader loader(engine, registry, HW_ASSETS_DIR, &store);
    auto load = [&](const char* path) {
        hw::LoadReport report;
        hw::GameObject* go = loader.InstantiatePrefab(path, nullptr, report);
        for (const std::string& line : report.Lines()) ADD_FAILURE() << path << ": " << line;
        return go;
    };

    for (const char* c : {"blue", "green", "pink", "yellow"}) {
        hw::GameObject* key = load(("prefabs/key_" + std::string(c) + ".json").c_str());
        ASSERT_NE(key, nullptr) << c;
        EXPECT_EQ(ColorName(key->GetComponent<LockKey>()->color), c);
        EXPECT_TRUE(key->GetComponent<hw::BoxCollider2D>()->isTrigger());
    }
    hw::GameObject* coin = load("prefabs/coin.json");
    ASSERT_NE(coin, nullptr);
    EXPECT_TRUE(coin->GetComponent<hw::CircleCollider2D>()->isTrigger());

    // The monster's body kills (trap layer); its wake-up area must not.
    hw::GameObject* monster = load("prefabs/monster.json");
    ASSERT_NE(monster, nullptr);
    Monster* m = monster->GetComponent<Monster>();
    EXPECT_EQ(monster->layer(), kTrapLayer);
    ASSERT_NE(m->trigger.Get(), nullptr);
    EXPECT_NE(m->trigger.Get()->layer(), kTrapLayer);
    EXPECT_TRUE(m->trigger.Get()->GetComponent<hw::CircleCollider2D>()->isTrigger());
    EXPECT_NE(monster->GetComponent<hw::Rigidbody2D>(), nullptr);
    ASSERT_NE(m->skeleton.Get(), nullptr);
    EXPECT_EQ(m->skeleton.Get()->gameObject().handle(), monster->handle());

    // The door: its panel on the trap layer, its switch a trigger elsewhere, both reporting to
    // the door; the panel's box hangs from the panel's origin.
    hw::GameObject* door = load("prefabs/door.json");
    ASSERT_NE(door, nullptr);
    ScrollDoor* d = door->GetComponent<ScrollDoor>();
    ASSERT_NE(d->box.Get(), nullptr);
    ASSERT_NE(d->scrollSpr.Get(), nullptr);
    ASSERT_NE(d->switcher.Get(), nullptr);
    EXPECT_TRUE(d->switcherOnSpr.Valid());
    EXPECT_EQ(d->box.Get()->gameObject().layer(), kTrapLayer);
    EXPECT_NE(d->switcher.Get()->gameObject().layer(), kTrapLayer);
    EXPECT_NEAR(d->box.Get()->offset().y, -0.5f * d->box.Get()->size().y, 1e-6f);
    EXPECT_NE(door->GetComponent<hw::Rigidbody2D>(), nullptr);

    hw::GameObject* bridge = load("prefabs/bridge.json");
    ASSERT_NE(bridge, nullptr);
    HumanBridge* b = bridge->GetComponent<HumanBridge>();
    EXPECT_EQ(bridge->name(), b->AuthoredName());
    EXPECT_FALSE(bridge->activeSelf());  // pooled: shown by SetData
    b->SetData(1, 0.8f, 3);
    ASSERT_NE(b->skeleton.Get(), nullptr);
    ASSERT_NE(b->skeleton.Get()->skeleton().CurrentSkin(), nullptr);
    EXPECT_EQ(b->skeleton.Get()->skeleton().CurrentSkin()->name, "blue_02");
}

TEST_F(Obstacles, LevelCheckFindsTheKeyOfAPlacedKeyPrefab) {
    hw::test::ScopedTempDir dir("hw-obstacles-levelcheck");
    struct Case {
        const char* key;
        bool warns;
    } cases[] = {{"prefabs/key_pink.json", false}, {"prefabs/key_blue.json", true}};
    for (const Case& c : cases) {
        std::ofstream(dir / "level.json") << R"({
          "id": "level", "components": [{"type": "Level", "startStations": ["s1"],
                                         "targetStations": ["h1"]}],
          "children": [
            {"id": "s1", "transform": {"position": [0, -4]},
             "components": [{"type": "StartStation", "_color": "pink", "walkerCount": 1,
                             "level": "level"}]},
            {"id": "h1", "layer": "House", "transform": {"position": [0, 5]},
             "components": [{"type": "BoxCollider2D", "size": [1, 1]},
                            {"type": "TargetStation", "_color": "pink", "_locked": true}]},
            {"prefab": ")" << c.key << R"(", "transform": {"position": [0, 0]}}]})";
        LevelCheckResult r = CheckLevelFile(dir / "level.json", HW_ASSETS_DIR);
        EXPECT_TRUE(r.errors.empty()) << c.key << ": " << (r.errors.empty() ? "" : r.errors[0]);
        EXPECT_EQ(!r.warnings.empty(), c.warns) << c.key;
    }
}
