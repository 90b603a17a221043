// The model's plain rules: level scale, crowd formation, arc-length positions, the
// configuration asset and the skin catalogue's look-ups.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/data/TypeRegistry.h"
#include "engine/runtime/EngineTypes.h"
#include "game/data/ConfigAsset.h"
#include "game/data/SkinSetAsset.h"
#include "game/gameplay/GameplayFixture.h"
#include "game/gameplay/RegisterGameplayTypes.h"
#include "support/ScopedTempDir.h"

using namespace gameplay_test;

namespace {

// Sprites are compared by identity only; no test draws them.
const hw::Texture* FakeTexture(int i) {
    // Static storage gives each index one address that stays the same across calls, which is what
    // the comparisons need. An index must lie in 0 to 15; the highest used here is 12.
    static int cells[16];
    return reinterpret_cast<const hw::Texture*>(&cells[i]);
}
hw::Sprite Spr(int i) {
    hw::Sprite s;
    s.texture = FakeTexture(i);
    return s;
}

}  // namespace

// The expected scale falls by one twelfth per unit of width and is held between 0.5 and 1: the
// unclamped line would give 1.06667 at width 0 and 0.48333 at width 7.
TEST(LevelScale, FollowsTheTotalWidthOfTheCrowds) {
    struct Case {
        int width;
        float scale;
    } cases[] = {{0, 1.0f},     {1, 0.98333f}, {2, 0.9f}, {4, 0.73333f},
                 {6, 0.56667f}, {7, 0.5f},     {8, 0.5f}};
    for (const Case& c : cases) {
        hw::Engine engine;
        Level* l = engine.CreateGameObject("l").AddComponent<Level>();
        l->CheckScale(c.width);
        EXPECT_NEAR(l->scale, c.scale, 1e-4f) << "width " << c.width;
    }
    // The width accumulates over the stations of a level.
    hw::Engine engine;
    Level* l = engine.CreateGameObject("l").AddComponent<Level>();
    l->CheckScale(3);
    // The total of 8 gives 0.5; a width of 5 counted alone would give 0.65.
    l->CheckScale(5);
    EXPECT_EQ(l->totalWidth, 8);
    EXPECT_FLOAT_EQ(l->scale, 0.5f);
}

// In each row with walkers x is n / y rounded up, so places may stay free: for 10 walkers y = 3
// gives x = 4, which is 12 places. An empty crowd gets 0 by 0.
TEST(CrowdFormation, HasAtLeastOnePlacePerWalker) {
    struct Case {
        int n, x, y;
    } cases[] = {{0, 0, 0}, {1, 1, 1}, {2, 1, 2},  {3, 1, 3},  {4, 2, 2},
                 {5, 3, 2}, {9, 3, 3}, {10, 4, 3}, {30, 5, 6}, {31, 6, 6}};
    for (const Case& c : cases) {
        Formation f = StartStation::CalcFormation(c.n);
        EXPECT_EQ(f, (Formation{c.x, c.y})) << c.n << " walkers";
        EXPECT_GE(f.x * f.y, c.n);
    }
}

TEST(CommonWalkTime, FastestLineSetsItBelowTheMinimumSpeed) {
    // (walkDuration, fastest natural speed) -> common time
    EXPECT_FLOAT_EQ(Level::CommonWalkTime(3, 2), 1.5f);
    // Below 4 the expected time is duration * speed / 4, so speed 2 gives 3 * 2 / 4 = 1.5. From 4
    // up it stays at the full duration, and both rules agree at 4 itself.
    EXPECT_FLOAT_EQ(Level::CommonWalkTime(3, 6), 3.0f);
    EXPECT_FLOAT_EQ(Level::CommonWalkTime(3, 7.0f / 3.0f), 1.75f);
    EXPECT_FLOAT_EQ(Level::CommonWalkTime(3, 4), 3.0f);
}

TEST(LinePathGeometry, PositionAtArcLength) {
    hw::Engine engine;
    LinePath* line = engine.CreateGameObject("line").AddComponent<LinePath>();
    // The last point is passed separately, so the line is (0, 0), (1, 0), (1, 0), (1, 2): segments
    // of 1, 0 and 2. The empty one keeps its entry in segmentDists.
    line->SetPositions({{0, 0, 0}, {1, 0, 0}, {1, 0, 0}}, {1, 2, 0});  // a degenerate middle
    line->DrawEnd();
    ASSERT_EQ(line->segmentDists.size(), 3u);
    EXPECT_FLOAT_EQ(line->length, 3);
    struct Case {
        float d;
        hw::Vec2 p;
    } cases[] = {{0, {0, 0}},
                 {0.5f, {0.5f, 0}},
                 {1, {1, 0}},  // a boundary stays in the first
                 {1.5f, {1, 0.5f}},
                 {3, {1, 2}},
                 // A length kept by subtracting and adding segments drifts a little past the
                 // sum of the segments: still the end, not the start of the last segment.
                 {3.0002f, {1, 2}},
                 {4, {1, 2}}};
    for (const Case& c : cases) {
        // For 1.5 the first segment takes 1 and the empty one nothing, leaving 0.5 of the last
        // one's 2: (1, 0.5).
        hw::Vec2 p = line->GetPostion(c.d);
        EXPECT_NEAR(p.x, c.p.x, 1e-5f) << c.d;
        EXPECT_NEAR(p.y, c.p.y, 1e-5f) << c.d;
    }
    // A line of two equal points answers its first point.
    line->SetPositions({{2, 3, 0}}, {2, 3, 0});
    line->DrawEnd();
    // This line has length zero, so a division by it would give no usable point; the exact
    // comparison fails on a NaN.
    EXPECT_EQ(line->GetPostion(0.5f), (hw::Vec2{2, 3}));
    // Nothing drawn yet: no point to read past.
    LinePath* empty = engine.CreateGameObject("empty").AddComponent<LinePath>();
    EXPECT_EQ(empty->GetPostion(1), (hw::Vec2{0, 0}));
}

TEST(GameDataAsset, ColourFallbackAndCoinBonus) {
    hw::Engine engine;
    engine.MakeCurrent();
    GameData d;
    d.colors = {{1, 0, 0, 1}, {0, 1, 0, 1}};
    // Colours are looked up by position: green is the second entry, while pink and yellow lie past
    // the two given and fall back to white.
    EXPECT_EQ(d.GetColor(EColor::green), (hw::Color{0, 1, 0, 1}));
    EXPECT_EQ(d.GetColor(EColor::pink), hw::Color::White());
    EXPECT_EQ(d.GetColor(EColor::yellow), hw::Color::White());
    d.slotMachineCoinRange = {5, 6};
    // The upper bound is excluded, so {5, 6} leaves 5 as the sole result and the repeated draws
    // can be compared exactly.
    for (int i = 0; i < 20; ++i) EXPECT_EQ(d.slotMachineCoinBonus(), 5);
    d.slotMachineCoinRange = {10, 20};
    for (int i = 0; i < 50; ++i) {
        int v = d.slotMachineCoinBonus();
        EXPECT_GE(v, 10);
        EXPECT_LT(v, 20);
    }
    d.slotMachineCoinRange = {};
    EXPECT_EQ(d.slotMachineCoinBonus(), 0);  // unauthored range: no read past the list
}

TEST(SkinCatalogue, OutOfRangeLookUpsGiveEmptyRecords) {
    SkinSetAsset cat;
    EXPECT_TRUE(cat.GetSkinSetData(0).home1Sprites.empty());  // empty catalogue
    SkinSetData a;
    a.Id = 7;  // the index counts, not the authored id
    a.home1Sprites = {Spr(0), Spr(1), Spr(2), Spr(3)};
    a.lookDirection = true;
    SkinSetData b;
    b.Id = 0;
    // Had the look-up gone by Id, asking for 0 would return b, whose lookDirection is unset; the
    // checks below tell the two apart.
    cat.skinSetDatas = {a, b};
    EXPECT_TRUE(cat.GetSkinSetData(0).lookDirection);
    EXPECT_EQ(cat.GetSkinSetData(0).Id, 7);
    for (int id : {-1, 2, 100}) {
        SkinSetData e = cat.GetSkinSetData(id);
        EXPECT_EQ(e.Id, 0) << id;
        EXPECT_TRUE(e.home1Sprites.empty() && e.walkerSkeletonDataAssets.empty()) << id;
        EXPECT_FALSE(e.lookDirection) << id;
    }
    PetSkinData p;
    p.skinNames = {"a", "b", "c", "d"};
    cat.petSkinSetDatas = {p};
    EXPECT_EQ(cat.GetPetSkinData(0).skinNames.size(), 4u);
    EXPECT_TRUE(cat.GetPetSkinData(1).skinNames.empty());
    EXPECT_TRUE(cat.GetPetSkinData(-1).attachments.empty());
}

TEST(SkinCatalogue, FullHousePictureNeedsExactlyFourEntries) {
    for (int n : {0, 3, 4, 5}) {
        SkinSetData s;
        s.home1Sprites = {Spr(0), Spr(1), Spr(2), Spr(3)};
        // Success pictures start at cell 8, so they can't be mistaken for the plain ones: entry 2
        // is cell 10, the plain one cell 2.
        for (int i = 0; i < n; ++i) s.homeSuccessSprites.push_back(Spr(8 + i));
        auto sprs = s.GetHomeSprs(2);
        EXPECT_EQ(sprs[0].texture, FakeTexture(2)) << n;
        // With three or five entries index 2 exists too, yet the second sprite stays invalid: the
        // count decides, not the index.
        if (n == 4)
            EXPECT_EQ(sprs[1].texture, FakeTexture(10));
        else
            EXPECT_FALSE(sprs[1].Valid()) << n;
    }
    SkinSetData shortSet;
    shortSet.home1Sprites = {Spr(0)};
    EXPECT_FALSE(shortSet.GetHomeSprs(3)[0].Valid());  // no picture rather than a bad read
}

class ConfigAssetFile : public ::testing::Test {
  protected:
    ConfigAssetFile() {
        hw::RegisterEngineTypes(registry);
        // The masks in the files name layers, so these must be registered before a file is loaded;
        // a name not registered is reported as an unknown layer.
        registry.Layer("Walker", 9);
        registry.Layer("Trap", 11);
        RegisterGameplayTypes(registry);
        store.SetRoot(dir);
    }
    void Write(const std::string& name, const std::string& text) {
        std::ofstream(dir / name) << text;
    }
    hw::test::ScopedTempDir tmp{"hw-gameplay-cfg"};
    const std::filesystem::path dir = tmp.path();
    hw::TypeRegistry registry;
    hw::AssetStore store;
};

TEST_F(ConfigAssetFile, GameDataReadsNumbersColoursAndMasksByLayerName) {
    // A colour may be a hex string or a list of numbers; three numbers get alpha 1, as the check
    // of green, the second entry, shows.
    Write("gd.json", R"({"walkDuration": 2.5, "colors": ["#FF0000", [0, 0, 1]],
                         "walkerLM": ["Walker"], "trapLM": ["Trap", "Walker"],
                         "slotMachineCoinRange": [5, 6]})");
    hw::LoadReport report;
    report.SetLogging(false);
    auto d = LoadConfigAsset<GameData>(registry, store, "gd.json", report);
    ASSERT_NE(d, nullptr) << (report.Lines().empty() ? "" : report.Lines()[0]);
    EXPECT_FLOAT_EQ(d->walkDuration, 2.5f);
    EXPECT_EQ(d->levelBonusSpace, 3);  // unset keeps its default
    EXPECT_EQ(d->GetColor(EColor::green), (hw::Color{0, 0, 1, 1}));
    EXPECT_EQ(uint32_t(d->walkerLM), 1u << 9);
    EXPECT_EQ(uint32_t(d->trapLM), (1u << 11) | (1u << 9));
}

TEST_F(ConfigAssetFile, BadFilesAreRefusedWithOneLinePerProblem) {
    // The misspelt walkDurration is deliberate: an unknown field refuses the whole asset rather
    // than being skipped.
    struct Case {
        const char* text;
        const char* expect;
    } cases[] = {{"{not json", "not a JSON object"},
                 {"[1, 2]", "not a JSON object"},
                 {R"({"walkerLM": ["Nowhere"]})", "unknown layer"},
                 {R"({"walkDurration": 3})", "unknown field"}};
    for (const Case& c : cases) {
        Write("bad.json", c.text);
        hw::LoadReport report;
        // The report still collects its lines with logging off, and the checks below read them.
        report.SetLogging(false);
        EXPECT_EQ(LoadConfigAsset<GameData>(registry, store, "bad.json", report), nullptr)
            << c.text;
        ASSERT_EQ(report.Lines().size(), 1u) << c.text;
        EXPECT_NE(report.Lines()[0].find(c.expect), std::string::npos) << report.Lines()[0];
    }
    hw::LoadReport report;
    report.SetLogging(false);
    EXPECT_EQ(LoadConfigAsset<GameData>(registry, store, "missing.json", report), nullptr);
}

TEST_F(ConfigAssetFile, SkinCatalogueReadsPetAttachmentPairs) {
    // The empty second record still counts, which is why two sets are expected. Attachments are
    // nested two deep: an outer entry holds its own list of t1 and t2 pairs.
    Write("skins.json", R"({"skinSetDatas": [{"Id": 3, "lookDirection": true}, {}],
        "petSkinSetDatas": [{"skinNames": ["cat_b", "cat_g", "cat_p", "cat_y"],
            "attachments": [{"attachments": [{"t1": "hat", "t2": "hat_red"}]}]}]})");
    hw::LoadReport report;
    report.SetLogging(false);
    auto cat = LoadConfigAsset<SkinSetAsset>(registry, store, "skins.json", report);
    ASSERT_NE(cat, nullptr) << (report.Lines().empty() ? "" : report.Lines()[0]);
    EXPECT_EQ(cat->skinSetDatas.size(), 2u);
    EXPECT_TRUE(cat->GetSkinSetData(0).lookDirection);
    PetSkinData p = cat->GetPetSkinData(0);
    EXPECT_EQ(p.skinNames[2], "cat_p");
    ASSERT_EQ(p.attachments.size(), 1u);
    EXPECT_EQ(p.attachments[0].attachments[0].t2, "hat_red");
}
