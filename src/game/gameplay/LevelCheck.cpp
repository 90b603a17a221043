/*
 * Loads a level into an engine and physics world of its own and reports what would keep it from
 * being played. CheckLevelFile prepares the type registry, asset stores and configuration, then
 * calls CheckLevel, which loads the document, applies the format's limits and, if they hold, lets
 * CheckLevelObject examine crowds, houses, keys and hints. Findings collect in one
 * LevelCheckResult through Checker. The overlap tests query the current physics world, so they
 * must run while the temporary engine exists. CheckGameplayConfig checks the configuration and the
 * skin catalogue separately, without loading a level.
 */
#include "game/gameplay/LevelCheck.h"

#include <algorithm>
#include <array>
#include <map>

#include "engine/core/Engine.h"
#include "engine/data/DocumentLoader.h"
#include "engine/data/TypeRegistry.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/render/RenderDevice.h"
#include "engine/runtime/EngineAssets.h"
#include "engine/runtime/EngineTypes.h"
#include "game/data/ConfigAsset.h"
#include "game/data/SkinSetAsset.h"
#include "game/gameplay/GameData.h"
#include "game/gameplay/GameLayers.h"
#include "game/gameplay/Hint.h"
#include "game/gameplay/Level.h"
#include "game/gameplay/LevelLimits.h"
#include "game/gameplay/LinePath.h"
#include "game/gameplay/LockKey.h"
#include "game/gameplay/RegisterGameplayTypes.h"
#include "game/gameplay/StartStation.h"
#include "game/gameplay/TargetStation.h"
#include "game/toolkit/RegisterToolkitTypes.h"

namespace {

namespace fs = std::filesystem;

// Half the room a walker of the crowd takes around its place.
constexpr float kWalkerMargin = 0.3f;

// The walker body of the walker templates at scale 1 (0.5 by 0.6), around its place: standing
// on it, or centred on it where the skin set draws walkers from above.
constexpr float kBodyHalfWidth = 0.25f, kBodyBelow = 0.3f, kBodyAbove = 0.6f;

// The edges count as on screen. Passing the same point twice tests a single position, as is done
// for houses.
bool OnScreen(hw::Vec2 lo, hw::Vec2 hi) {
    return lo.x >= -kScreenHalfWidth && hi.x <= kScreenHalfWidth && lo.y >= -kScreenHalfHeight &&
           hi.y <= kScreenHalfHeight;
}

// Holds references to the file name and the result, so it must not outlive either. Each message
// reads file, object, field, text, with "-" where no object or field applies.
struct Checker {
    const std::string& file;
    LevelCheckResult& out;
    void Error(const std::string& object, const std::string& field, const std::string& what) {
        out.errors.push_back(file + ": " + object + ": " + field + ": " + what);
    }
    void Warn(const std::string& object, const std::string& field, const std::string& what) {
        out.warnings.push_back(file + ": " + object + ": " + field + ": warning: " + what);
    }
};

// A line is trimmed where it runs within its probe radius of a walker (at its start) and of a
// house (at its end). A crowd whose bodies come within twice that radius of a house of its
// colour leaves no point between them that both trimmings keep, so the way between them is
// trimmed to nothing and the line is refused.
void CheckCrowdNotAgainstItsHouse(const StartStation& s, const Level& level, uint32_t homeMask,
                                  Checker& ck) {
    const float scale = level.scale;
    // The spacing between neighbouring places of the crowd's grid; CheckLevelObject uses the same
    // formula, and the two must stay equal.
    const float d = s.space * 1.2f;
    const Formation f = s.formation;
    // Without a row and a column there is no place to measure from.
    if (f.x < 1 || f.y < 1) return;
    hw::Vec3 p = s.transform().position();
    const float reach = 2 * LinePath::kDefaultRadius;
    // Columns are centred on the station and rows go down from it. With 3 columns, 2 rows and d =
    // 1, left is p.x - 1, right is p.x + 1 and bottom is p.y - 1.
    const float left = p.x + (0.5f - float(f.x) * 0.5f) * d;
    const float right = p.x + (float(f.x) - 0.5f - float(f.x) * 0.5f) * d;
    const float bottom = p.y - float(f.y - 1) * d;
    // The grid grows by the scaled body and then by reach on all four sides, so a house collider
    // that overlaps this box is closer than the two trimmings allow.
    hw::Vec2 lo{left - kBodyHalfWidth * scale - reach, bottom - kBodyBelow * scale - reach};
    hw::Vec2 hi{right + kBodyHalfWidth * scale + reach, p.y + kBodyAbove * scale + reach};
    std::vector<hw::Collider2D*> found;
    hw::Physics2D::OverlapBoxAll((lo + hi) * 0.5f, hi - lo, 0, homeMask, found);
    for (hw::Collider2D* c : found) {
        // The collider may sit on a child of the house, hence the search through the parents.
        // Houses of another colour are no obstacle, since this crowd's line does not end there.
        const TargetStation* h =
            c != nullptr ? c->gameObject().GetComponentInParent<TargetStation>() : nullptr;
        if (h == nullptr || h->color() != s.color()) continue;
        const std::string colour(ColorName(s.color()));
        ck.Error(s.gameObject().name(), "transform.position",
                 "crowd too close to the " + colour + " house '" + h->gameObject().name() +
                     "': no line can be drawn between them");
        // One report per crowd is enough, even when several colliders or houses overlap.
        return;
    }
}

// Works in two passes: the loops over crowds and houses check each object and add up totals per
// colour, then the totals are compared. The comparison has to wait until both loops and the key
// search are done.
void CheckLevelObject(hw::GameObject& root, const LevelCheckOptions& options, Checker& ck) {
    Level* level = root.GetComponent<Level>();
    if (level == nullptr) {
        ck.Error(root.name(), "-", "the root has no Level component");
        return;
    }
    // Collected from the object tree rather than from the level's own lists, so that a station
    // missing from those lists can be noticed.
    std::vector<StartStation*> stations;
    std::vector<TargetStation*> houses;
    root.GetComponentsInChildren(stations, true);
    root.GetComponentsInChildren(houses, true);

    // One empty entry here is enough to make Level::CheckAndGo return false every time, so the
    // walk would never start.
    for (size_t i = 0; i < level->startStations.size(); ++i)
        if (level->startStations[i].Get() == nullptr)
            ck.Error(root.name(), "Level.startStations[" + std::to_string(i) + "]", "empty entry");
    for (size_t i = 0; i < level->targetStations.size(); ++i)
        if (level->targetStations[i].Get() == nullptr)
            ck.Error(root.name(), "Level.targetStations[" + std::to_string(i) + "]", "empty entry");
    if (stations.empty()) ck.Error(root.name(), "-", "the level has no start station");

    // The configured masks are used when there is a configuration, so the check looks at the
    // layers the game uses; otherwise the mask is the single bit of the wall or house layer.
    const uint32_t wallMask =
        options.data != nullptr ? uint32_t(options.data->platformLM) : (1u << kLayerWall);
    const uint32_t homeMask =
        options.data != nullptr ? uint32_t(options.data->homeLM) : (1u << kLayerHouse);
    // Indexed by colour value. The loops below leave an object with an invalid colour through
    // continue before they touch these arrays.
    std::array<int, kColorCount> walkers{}, required{};
    std::array<bool, kColorCount> hasHouse{}, hasKey{};

    for (StartStation* s : stations) {
        const std::string& name = s->gameObject().name();
        bool listed = std::any_of(level->startStations.begin(), level->startStations.end(),
                                  [&](const auto& h) { return h.Get() == s; });
        // Level starts and counts only the stations in its list, so an unlisted crowd would stand
        // still.
        if (!listed) ck.Error(name, "-", "start station not listed in Level.startStations");
        if (s->level.Get() != level)
            ck.Error(name, "StartStation.level", "does not name this level");
        if (s->walkerCount < 1) ck.Error(name, "StartStation.walkerCount", "must be at least 1");
        // The enum is stored as a plain integer, so a value outside the four colours is possible
        // and has to be caught before it is used as an index.
        int c = ColorIndex(s->color());
        if (c < 0 || c >= kColorCount) {
            ck.Error(name, "StartStation._color", "not a colour");
            continue;
        }
        // A negative count, already reported above, must not reduce the total of another crowd of
        // the same colour.
        walkers[size_t(c)] += std::max(s->walkerCount, 0);
        // The crowd's area: every place of its grid, with room for a walker around it.
        const float d = s->space * 1.2f;
        hw::Vec3 p = s->transform().position();
        const Formation f = s->formation;
        // For 3 columns, 2 rows and d = 1 the area runs from p.x - 1.3 to p.x + 1.3 and from p.y -
        // 1.3 to p.y + 0.3.
        hw::Vec2 lo{p.x - float(f.x) * 0.5f * d + d * 0.5f - kWalkerMargin,
                    p.y - float(std::max(f.y - 1, 0)) * d - kWalkerMargin};
        hw::Vec2 hi{p.x + float(f.x) * 0.5f * d - d * 0.5f + kWalkerMargin, p.y + kWalkerMargin};
        if (!OnScreen(lo, hi)) ck.Error(name, "transform.position", "crowd outside the screen");
        if (hw::Physics2D::OverlapBox((lo + hi) * 0.5f, hi - lo, 0, wallMask) != nullptr)
            ck.Error(name, "transform.position", "crowd inside a wall");
        CheckCrowdNotAgainstItsHouse(*s, *level, homeMask, ck);
    }
    for (TargetStation* h : houses) {
        const std::string& name = h->gameObject().name();
        bool listed = std::any_of(level->targetStations.begin(), level->targetStations.end(),
                                  [&](const auto& t) { return t.Get() == h; });
        // Level::GetTargetStation and Level::CheckWin go through the list only, so an unlisted
        // house is neither found by colour nor required for the win.
        if (!listed) ck.Error(name, "-", "house not listed in Level.targetStations");
        if (h->walkerRequire < 1)
            ck.Error(name, "TargetStation.walkerRequire", "must be at least 1");
        int c = ColorIndex(h->color());
        if (c < 0 || c >= kColorCount) {
            ck.Error(name, "TargetStation._color", "not a colour");
            continue;
        }
        hasHouse[size_t(c)] = true;
        // Houses of one colour share its walkers, so their needs are added up.
        required[size_t(c)] += std::max(h->walkerRequire, 0);
        hw::Vec3 p = h->transform().position();
        hw::Vec2 at{p.x, p.y};
        if (!OnScreen(at, at)) ck.Error(name, "transform.position", "house outside the screen");
        // Only a small circle around the house's position is tested, so a house may stand close to
        // a wall or have its edge over one.
        if (hw::Physics2D::OverlapCircle(at, 0.05f, wallMask) != nullptr)
            ck.Error(name, "transform.position", "house inside a wall");
    }

    // The keys the loaded level holds, placed prefabs and their colour overrides included.
    std::vector<LockKey*> keys;
    root.GetComponentsInChildren(keys, true);
    for (const LockKey* k : keys)
        if (int c = ColorIndex(k->color); c >= 0 && c < kColorCount) hasKey[size_t(c)] = true;

    // A crowd without a house is an error, because it has nowhere to go. Too few walkers is only a
    // warning: 5 walkers for two houses needing 3 and 4 gives "5 ... walkers for houses that need
    // 7".
    for (int c = 0; c < kColorCount; ++c) {
        std::string colour(ColorName(EColor(c)));
        if (walkers[size_t(c)] > 0 && !hasHouse[size_t(c)])
            ck.Error(root.name(), "-", "the " + colour + " crowd has no " + colour + " house");
        if (hasHouse[size_t(c)] && walkers[size_t(c)] < required[size_t(c)])
            ck.Warn(root.name(), "-",
                    std::to_string(walkers[size_t(c)]) + " " + colour +
                        " walkers for houses that need " + std::to_string(required[size_t(c)]));
    }
    // Needs the complete hasKey table, because the key may lie anywhere in the level. One key of
    // the colour satisfies all its locked houses here.
    for (TargetStation* h : houses) {
        int c = ColorIndex(h->color());
        if (h->locked() && c >= 0 && c < kColorCount && !hasKey[size_t(c)])
            ck.Warn(h->gameObject().name(), "TargetStation._locked",
                    "locked with no " + std::string(ColorName(h->color())) + " key in the level");
    }
    for (const auto& h : level->hints) {
        const Hint* hint = h.Get();
        if (hint == nullptr) continue;
        // Positions are copied out as plain numbers, because the hint objects are gone with the
        // temporary engine when the caller reads the result.
        LevelCheckResult::HintLine line{hint->color, {}};
        for (const auto& p : hint->points)
            if (const hw::Transform* t = p.Get()) line.points.push_back(t->position().xy());
        ck.out.hints.push_back(std::move(line));
    }
}

}  // namespace

// Errors come first, then warnings, each in the order found.
std::vector<std::string> LevelCheckResult::Lines() const {
    std::vector<std::string> all = errors;
    all.insert(all.end(), warnings.begin(), warnings.end());
    return all;
}

// A missing registry, a failed load and a broken limit all end as errors in the result, so callers
// have one place to look.
LevelCheckResult CheckLevel(const std::string& file, const LevelCheckOptions& options) {
    LevelCheckResult out;
    out.file = file;
    Checker ck{file, out};
    if (options.registry == nullptr) {
        ck.Error("-", "-", "no type registry (programmer error)");
        return out;
    }
    // Remembered because the check makes its own engine current, and the caller may be running
    // inside another one.
    hw::Engine* previous = hw::Engine::CurrentOrNull();
    {
        // Declaration order matters: the loader goes first, then the report, the physics and last
        // the engine they were built on.
        hw::Engine engine;
        engine.MakeCurrent();
        hw::PhysicsSystem physics{engine};
        hw::LoadReport report;
        // The report's lines go into the result below instead of the log.
        report.SetLogging(false);
        {
            hw::DocumentLoader loader(engine, *options.registry, options.root, options.assets);
            loader.SetFallbackRoots(options.fallbackRoots);
            hw::GameObject* root = loader.InstantiatePrefab(file, nullptr, report);
            // Copied before the root is tested, so a document that gives no object still explains
            // why.
            for (const std::string& line : report.Lines()) out.errors.push_back(line);
            // A level over the format's limits is not looked at further: it is refused anyway.
            std::vector<LevelLimitProblem> over;
            if (root != nullptr) over = CheckLevelLimits(*root);
            for (const LevelLimitProblem& p : over) ck.Error(p.object, p.field, p.what);
            if (root != nullptr && over.empty()) CheckLevelObject(*root, options, ck);
        }
    }
    // Done after the inner scope closes, when the temporary engine no longer exists.
    if (previous != nullptr) previous->MakeCurrent();
    return out;
}

namespace {

// Images are decoded for real (a broken one is a problem), which needs a renderer; a tiny
// offscreen one does.
struct CheckRenderer {
    CheckRenderer() {
        hw::RenderSettings rs;
        rs.headless = true;
        rs.screenWidth = rs.screenHeight = 8;
        ok = device.Init(rs);
    }
    // Null when the device could not start; the asset loaders are then registered without a
    // renderer.
    const hw::RenderDevice* get() const { return ok ? &device : nullptr; }
    hw::RenderDevice device;
    bool ok = false;
};

void RegisterAll(hw::TypeRegistry& registry) {
    hw::RegisterEngineTypes(registry);
    RegisterToolkitTypes(registry);
    RegisterGameplayTypes(registry);
}

}  // namespace

// Warnings are added to the list too, so take the verdict from the return value and not from
// whether the list grew.
bool CheckLevel(const fs::path& path, const fs::path& assetsRoot,
                std::vector<std::string>& problems) {
    LevelCheckResult r = CheckLevelFile(path, assetsRoot);
    for (const std::string& l : r.Lines()) problems.push_back(l);
    return r.playable();
}

// Decides which folder the level's names are relative to. A level inside the assets folder is
// loaded by its path from there; one elsewhere uses its own folder first and the assets folder as
// fallback.
LevelCheckResult CheckLevelFile(const fs::path& path, const fs::path& assetsRoot) {
    hw::TypeRegistry registry;
    hw::RegisterEngineTypes(registry);
    RegisterToolkitTypes(registry);
    RegisterGameplayTypes(registry);
    std::error_code ec;
    // weakly_canonical accepts a path whose last parts do not exist, so a missing file gets as far
    // as the loader.
    fs::path abs = fs::weakly_canonical(fs::absolute(path, ec), ec);
    fs::path base = fs::weakly_canonical(fs::absolute(assetsRoot, ec), ec);
    fs::path rel = abs.lexically_relative(base);
    LevelCheckOptions options;
    options.registry = &registry;
    std::string file;
    // With base /a/assets, /a/assets/levels/1.json gives levels/1.json, while /a/tmp/1.json gives
    // ../tmp/1.json and takes the other branch. The relative path is empty when the two have no
    // common root.
    if (!rel.empty() && *rel.begin() != "..") {
        options.root = base;
        file = rel.generic_string();
    } else {
        options.root = abs.parent_path();
        options.fallbackRoots = {base};
        file = abs.filename().string();
    }
    // Assets the level names resolve like the game's: the level's folder, the assets folder,
    // then what the build generates.
    CheckRenderer renderer;
    // Created after the registry and renderer it is given, and so destroyed before them.
    hw::AssetStore store(options.root);
    hw::RegisterEngineLoaders(store, renderer.get(), {base, hw::DefaultGeneratedDir()});
    RegisterGameplayLoaders(store, registry);
    options.assets = &store;
    // A store of its own, rooted in the assets folder, since a level from elsewhere gives the
    // first store another root.
    hw::AssetStore configStore(base);
    hw::RegisterEngineLoaders(configStore, renderer.get(), {hw::DefaultGeneratedDir()});
    // These lines are not added to the level's result; CheckGameplayConfig is where configuration
    // problems are reported.
    hw::LoadReport report;
    report.SetLogging(false);
    auto data = LoadConfigAsset<GameData>(registry, configStore, "config/game_data.json", report);
    // Only borrowed: data owns the configuration until this function returns. If loading failed
    // this is null and CheckLevelObject uses the fallback masks.
    options.data = data.get();
    return CheckLevel(file, options);
}

bool CheckGameplayConfig(const fs::path& assetsRoot, std::vector<std::string>& problems) {
    hw::TypeRegistry registry;
    RegisterAll(registry);
    CheckRenderer renderer;
    hw::AssetStore store(assetsRoot);
    hw::RegisterEngineLoaders(store, renderer.get(), {hw::DefaultGeneratedDir()});
    hw::LoadReport report;
    report.SetLogging(false);
    // Success means that nothing was added, so the caller may pass a list that already holds
    // problems from other checks.
    const size_t before = problems.size();
    auto problem = [&](const std::string& file, const std::string& field, const std::string& what) {
        problems.push_back(file + ": -: " + field + ": " + what);
    };

    const std::string gdFile = "config/game_data.json";
    if (auto d = LoadConfigAsset<GameData>(registry, store, gdFile, report)) {
        // Extra entries are accepted. With fewer, GameData::GetColor would quietly draw the
        // missing colours in white.
        if (d->colors.size() < size_t(kColorCount))
            problem(gdFile, "colors", "one entry per colour expected");
        const std::pair<const char*, uint32_t> masks[] = {{"platformLM", d->platformLM},
                                                          {"walkerLM", d->walkerLM},
                                                          {"homeLM", d->homeLM},
                                                          {"trapLM", d->trapLM}};
        // An empty mask selects no layer, so queries using it would find nothing.
        for (const auto& [name, mask] : masks)
            if (mask == 0) problem(gdFile, name, "empty mask");
        // With fewer than two bounds slotMachineCoinBonus quietly pays 0.
        if (d->slotMachineCoinRange.size() < 2)
            problem(gdFile, "slotMachineCoinRange", "two bounds expected");
    }
    const std::string skinFile = "config/skin_sets.json";
    if (auto cat = LoadConfigAsset<SkinSetAsset>(registry, store, skinFile, report)) {
        if (cat->skinSetDatas.size() < 16)
            problem(skinFile, "skinSetDatas", "at least 16 skin sets expected");
        // Exactly one entry per colour, because these lists are indexed by colour; GamePlay's
        // look-ups turn a missing pet entry into an empty value, which would hide the gap in play.
        auto four = [&](size_t n, const std::string& field) {
            if (n != size_t(kColorCount)) problem(skinFile, field, "one entry per colour expected");
        };
        for (size_t i = 0; i < cat->skinSetDatas.size(); ++i) {
            const SkinSetData& s = cat->skinSetDatas[i];
            std::string at = "skinSetDatas[" + std::to_string(i) + "].";
            four(s.walkerSkeletonDataAssets.size(), at + "walkerSkeletonDataAssets");
            four(s.home1Sprites.size(), at + "home1Sprites");
        }
        for (size_t i = 0; i < cat->petSkinSetDatas.size(); ++i) {
            const PetSkinData& p = cat->petSkinSetDatas[i];
            std::string at = "petSkinSetDatas[" + std::to_string(i) + "].";
            four(p.skinNames.size(), at + "skinNames");
            four(p.attachments.size(), at + "attachments");
            four(p.homeAttachments.size(), at + "homeAttachments");
        }
    }
    // Added before the count is compared, so a file that failed to load makes the check fail
    // although its block above was skipped.
    for (const std::string& l : report.Lines()) problems.push_back(l);
    return problems.size() == before;
}
