// Copies of authored templates point into themselves: every handle field the registry knows,
// which is the only list of fields a copy re-points, is checked on copies of every shipped
// prefab, level and scene object, and of a fixture holding the component types no shipped
// document uses with an in-template reference.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/ReferenceRemap.h"
#include "engine/data/AssetStore.h"
#include "engine/data/DocumentLoader.h"
#include "engine/data/LoadReport.h"
#include "engine/data/TypeRegistry.h"
#include "engine/render/RenderDevice.h"
#include "engine/runtime/EngineAssets.h"
#include "engine/runtime/EngineTypes.h"
#include "game/gameplay/RegisterGameplayTypes.h"
#include "game/startup/GameSetup.h"

namespace fs = std::filesystem;

namespace {

// Pairs every object and component of `from` with its counterpart in the copy `to` (a copy
// keeps the order of children and components).
void Pair(const hw::GameObject& from, hw::GameObject& to, hw::ReferenceRemap& remap,
          std::vector<std::pair<const hw::Component*, hw::Component*>>& components) {
    remap.Add(from, to);
    const auto& fc = from.components();
    const auto& tc = to.components();
    ASSERT_EQ(fc.size(), tc.size()) << from.name();
    for (size_t i = 0; i < fc.size(); ++i) {
        remap.Add(*fc[i], *tc[i]);
        components.push_back({fc[i].get(), tc[i].get()});
    }
    const auto& fk = from.transform().children();
    const auto& tk = to.transform().children();
    ASSERT_EQ(fk.size(), tk.size()) << from.name();
    for (size_t i = 0; i < fk.size(); ++i) Pair(fk[i]->gameObject(), tk[i]->gameObject(), remap, components);
}

struct TemplateCopies : ::testing::Test {
    TemplateCopies() : store(HW_ASSETS_DIR) {
        hw::RegisterEngineTypes(registry);
        RegisterGameTypes(registry);
        hw::RenderSettings rs;
        rs.headless = true;
        rs.screenWidth = rs.screenHeight = 8;
        EXPECT_TRUE(device.Init(rs));
        hw::RegisterEngineLoaders(store, &device, {hw::DefaultGeneratedDir()});
        RegisterGameplayLoaders(store, registry);
        engine.MakeCurrent();
    }

    /// Copies `tmpl`, then re-points the copy's registered fields once more with a map from
    /// the template to the copy: anything still found inside the template is a field the
    /// copy missed. Records the types whose template did refer inside itself.
    void CheckCopy(const hw::GameObject& tmpl, const std::string& what) {
        // Copied as a template, so no component of the copy wakes up (no records, no scenes).
        hw::GameObject* copy = engine.InstantiateInScene(tmpl, engine.scenes().templateStore());
        ASSERT_NE(copy, nullptr) << what;
        hw::ReferenceRemap toCopy;
        std::vector<std::pair<const hw::Component*, hw::Component*>> pairs;
        Pair(tmpl, *copy, toCopy, pairs);
        toCopy.Seal();
        for (const auto& [from, to] : pairs) {
            const hw::ComponentType* type = registry.FindComponent(typeid(*to));
            if (type == nullptr || !type->hasHandles) continue;
            const size_t before = toCopy.hits();
            registry.RemapComponent(*to, toCopy);
            EXPECT_EQ(toCopy.hits(), before)
                << what << ": a copied " << type->name << " on '" << to->gameObject().name()
                << "' still refers into its template";
            // Whether the template refers inside itself: remap a loose clone of it.
            std::unique_ptr<hw::Component> probe = from->Clone();
            const size_t probeBefore = toCopy.hits();
            if (probe != nullptr) registry.RemapComponent(*probe, toCopy);
            if (toCopy.hits() > probeBefore) exercised.insert(type->name);
        }
        engine.Destroy(*copy);
    }

    void CheckFolder(const std::string& folder) {
        for (const auto& e : fs::recursive_directory_iterator(fs::path(HW_ASSETS_DIR) / folder)) {
            if (e.path().extension() != ".json") continue;
            const std::string rel = fs::relative(e.path(), HW_ASSETS_DIR).generic_string();
            hw::LoadReport report;
            hw::GameObject* tmpl = loader.LoadTemplate(rel, report);
            ASSERT_NE(tmpl, nullptr) << rel;
            CheckCopy(*tmpl, rel);
        }
    }

    hw::TypeRegistry registry;
    hw::Engine engine;
    hw::RenderDevice device;
    hw::AssetStore store;
    hw::DocumentLoader loader{engine, registry, HW_ASSETS_DIR, &store};
    std::set<std::string> exercised;
};

TEST_F(TemplateCopies, EveryRegisteredHandleFieldPointsIntoTheCopy) {
    CheckFolder("prefabs");
    CheckFolder("levels");
    for (const char* scene : {"scenes/game.json", "scenes/loading.json"}) {
        hw::LoadReport report;
        hw::Scene& holder = engine.scenes().templateStore();
        const size_t before = holder.roots().size();
        ASSERT_TRUE(loader.BuildScene(scene, holder, report)) << scene;
        std::vector<hw::GameObject*> roots(holder.roots().begin() + long(before), holder.roots().end());
        for (hw::GameObject* root : roots) CheckCopy(*root, std::string(scene) + ": " + root->name());
    }
    hw::LoadReport report;
    hw::GameObject* fixture = loader.LoadTemplateFile(
        fs::path(HW_TEST_DIR) / "game/flow/templates/every_handle.json", report);
    ASSERT_NE(fixture, nullptr);
    for (const std::string& line : report.Lines()) ADD_FAILURE() << line;
    CheckCopy(*fixture, "every_handle.json");

    // Every registered type with handle fields was copied with references inside its
    // template, so the check above saw each of its fields' kinds at work.
    std::vector<std::string> missing;
    for (const auto& t : registry.components())
        if (t->hasHandles && !exercised.count(t->name)) missing.push_back(t->name);
    EXPECT_TRUE(missing.empty()) << "no template refers inside itself through: " << [&] {
        std::string s;
        for (const auto& m : missing) s += m + " ";
        return s;
    }();
}

}  // namespace
