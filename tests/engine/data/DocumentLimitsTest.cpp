// Hostile documents: nesting, size and object limits that keep loading bounded in stack, time
// and memory, and references that may not lead outside the folders documents are read from.

#include <gtest/gtest.h>

#include <functional>

#include "DataTestTypes.h"

namespace hwtest {

namespace {

// `depth` objects, each the only child of the one before; the innermost has id "o<depth>".
std::string Chain(int depth) {
    std::string open, close;
    for (int i = 1; i <= depth; ++i) {
        open +=
            R"({"id": "o)" + std::to_string(i) + R"(")" + (i < depth ? R"(, "children": [)" : "");
        close = (i < depth ? "]}" : "}") + close;
    }
    return open + close;
}

int Height(const GameObject& go) {
    int h = 0;
    const Transform& t = go.transform();
    for (int i = 0; i < t.childCount(); ++i) h = std::max(h, Height(t.GetChild(i)->gameObject()));
    return h + 1;
}

}  // namespace

TEST_F(DataTest, ObjectsNestDownToSixtyFourLevels) {
    ASSERT_TRUE(Build(Chain(64))) << Lines();
    EXPECT_EQ(Height(*Root("o1")), 64);

    report.Clear();
    scene = std::make_unique<Scene>("test", -1, Scene::State::Building);
    EXPECT_FALSE(Build(Chain(65)));
    ASSERT_EQ(report.Lines().size(), 1u) << Lines();
    EXPECT_EQ(report.Lines()[0],
              "scene.json: o65: -: nested deeper than 64 levels of objects (children and placed "
              "prefabs count alike); left out");
    EXPECT_EQ(Height(*Root("o1")), 64);
}

// 20,000 levels overflowed the stack (3,000 do with a phone's 1 MiB); now the text is cut at
// the JSON cap and the object that goes too deep is named.
TEST_F(DataTest, AVeryDeepDocumentIsReportedNotFollowed) {
    std::string deep;
    for (int i = 0; i < 20000; ++i) deep += R"({"name": "n", "children": [)";
    deep += "{}";
    for (int i = 0; i < 20000; ++i) deep += "]}";
    EXPECT_FALSE(Build(deep));
    ASSERT_EQ(report.Lines().size(), 2u) << Lines();
    EXPECT_EQ(report.Lines()[0].rfind("scene.json: -: -: nested deeper than 192 levels (byte ", 0),
              0u);
    EXPECT_NE(report.Lines()[1].find(": -: nested deeper than 64 levels of objects"),
              std::string::npos);
}

// Placed prefabs count towards the depth, whether the prefab was first met up high or deep
// down, and a chain of prefab files cannot recurse without bound.
TEST_F(DataTest, PlacedPrefabsCountTowardsTheDepth) {
    Write("tall.json", Chain(40));  // fits at the top, not under 30 more levels
    std::string under30 = Chain(30);
    under30.replace(under30.find(R"({"id": "o30"})"), 13,
                    R"({"id": "o30", "children": [{"prefab": "tall.json", "id": "t"}]})");
    Write("deep.json", under30);

    struct Case {
        const char* name;
        std::string doc;
        bool ok;
        std::string problem;
    } cases[] = {
        {"too deep when met first deep down", R"({"prefab": "deep.json"})", false,
         "deep.json: t: prefab: cannot place prefab 'tall.json': its objects would be nested "
         "deeper than 64 levels"},
        {"fits at the top afterwards", R"({"prefab": "tall.json"})", true, ""},
        {"the deep one still refused", R"({"prefab": "deep.json"})", false,
         "scene.json: GameObject: prefab: cannot place prefab 'deep.json'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        report.Clear();
        scene = std::make_unique<Scene>("test", -1, Scene::State::Building);
        Write("scene.json", c.doc);
        EXPECT_EQ(loader->BuildScene("scene.json", *scene, report), c.ok) << Lines();
        if (!c.problem.empty()) {
            EXPECT_NE(Lines().find(c.problem), std::string::npos) << Lines();
        }
    }
    // Fresh loaders: a template cut for where it was first placed is not kept as cut.
    for (const char* first : {"deep.json", "tall.json"}) {
        SCOPED_TRACE(first);
        DocumentLoader fresh(engine, registry, dir, &assets);
        LoadReport r;
        r.SetLogging(false);
        fresh.LoadTemplate(first, r);
        LoadReport top;
        top.SetLogging(false);
        GameObject* tall = fresh.LoadTemplate("tall.json", top);
        ASSERT_NE(tall, nullptr);
        EXPECT_EQ(Height(*tall), 40);
        EXPECT_TRUE(top.Lines().empty());
    }

    // Many placements too deep down reuse the one cut build instead of building it again each
    // time (which would make a small file cost a great many objects).
    std::string wide = Chain(59);
    std::string placements;
    for (int i = 0; i < 500; ++i)
        placements += std::string(i ? "," : "") + R"({"prefab": "tall.json"})";
    wide.replace(wide.find(R"({"id": "o59"})"), 13,
                 R"({"id": "o59", "children": [)" + placements + "]}");
    Write("wide.json", wide);
    DocumentLoader fresh(engine, registry, dir, &assets);
    LoadReport r;
    r.SetLogging(false);
    const size_t before = engine.scenes().templateStore().roots().size();
    fresh.LoadTemplate("wide.json", r);
    EXPECT_EQ(engine.scenes().templateStore().roots().size(), before + 2);  // wide, tall once

    // 200 prefab files, each placing the next.
    for (int i = 0; i < 200; ++i)
        Write("chain" + std::to_string(i) + ".json",
              R"({"id": "c", "children": [{"prefab": "chain)" + std::to_string(i + 1) +
                  R"(.json"}]})");
    Write("chain200.json", "{}");
    report.Clear();
    scene = std::make_unique<Scene>("test", -1, Scene::State::Building);
    Write("scene.json", R"({"prefab": "chain0.json"})");
    EXPECT_FALSE(loader->BuildScene("scene.json", *scene, report));
    EXPECT_NE(Lines().find("nested deeper than 64 levels"), std::string::npos) << Lines();
}

TEST_F(DataTest, DocumentsHaveAnObjectAndASizeLimit) {
    std::string many = R"({"objects": [)";
    for (int i = 0; i < kMaxDocumentObjects + 5; ++i) many += std::string(i ? "," : "") + "{}";
    many += "]}";
    EXPECT_FALSE(Build(many));
    ASSERT_EQ(report.Lines().size(), 1u) << Lines();
    EXPECT_NE(report.Lines()[0].find("the document has more than 10000 objects"),
              std::string::npos);
    EXPECT_EQ(scene->roots().size(), size_t(kMaxDocumentObjects));

    // Placed prefabs' objects count too.
    Write("ten.json", R"({"children": [{},{},{},{},{},{},{},{},{}]})");
    std::string placements = R"({"objects": [)";
    for (int i = 0; i < 1001; ++i)
        placements += std::string(i ? "," : "") + R"({"prefab": "ten.json"})";
    placements += "]}";
    report.Clear();
    scene = std::make_unique<Scene>("test", -1, Scene::State::Building);
    EXPECT_FALSE(Build(placements));
    EXPECT_EQ(scene->roots().size(), 1000u);

    report.Clear();
    Write("big.json", R"({"name": ")" + std::string(kMaxDocumentBytes, 'x') + R"("})");
    EXPECT_FALSE(loader->BuildScene("big.json", *scene, report));
    ASSERT_EQ(report.Lines().size(), 1u);
    EXPECT_EQ(report.Lines()[0],
              "big.json: -: -: file of 1048588 bytes is over the 1048576-byte limit");
}

// "../", absolute paths and links out of the folder opened files anywhere (a prefab outside was
// loaded and played); now each is refused before anything is read.
TEST_F(DataTest, ReferencesMayNotLeaveTheDocumentFolders) {
    hw::test::ScopedTempDir other{"hw-data-outside"};
    const std::filesystem::path outside = other.path() / "outside.json";
    std::ofstream(outside) << R"({"name": "Outside"})";
    std::filesystem::create_symlink(outside, dir / "link.json");
    std::filesystem::create_symlink(other.path(), dir / "elsewhere");
    const std::string rel = std::filesystem::relative(outside, dir).generic_string();
    struct Case {
        std::string ref;
        std::string why;
    } cases[] = {
        {rel, "the path leaves the folders documents and assets are read from"},
        {outside.string(), "absolute paths are not allowed"},
        {"link.json", "the path leads outside the folders documents and assets are read from"},
        {"elsewhere/outside.json", "the path leads outside"},
        {"a/../../outside.json", "the path leaves"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ref);
        report.Clear();
        scene = std::make_unique<Scene>("test", -1, Scene::State::Building);
        EXPECT_FALSE(Build(R"({"objects": [{"prefab": ")" + c.ref + R"(", "id": "p"},
            {"id": "d", "components": [{"type": "Door", "icon": ")" +
                           c.ref + R"("}]}]})"));
        ASSERT_EQ(report.Lines().size(), 2u) << Lines();
        EXPECT_EQ(report.Lines()[0].rfind(
                      "scene.json: p: prefab: cannot place prefab '" + c.ref + "': " + c.why, 0),
                  0u)
            << report.Lines()[0];
        EXPECT_EQ(report.Lines()[1].rfind(
                      "scene.json: d: Door.icon: cannot load asset '" + c.ref + "': " + c.why, 0),
                  0u)
            << report.Lines()[1];
        EXPECT_EQ(Root("Outside"), nullptr);
    }
    EXPECT_EQ(assetLoads, 0);  // refused before the loader ran
}

// A file the caller names (a level on the command line) may lie anywhere; what it names
// resolves in the loader's folder, then its own folder, and nowhere else.
TEST_F(DataTest, AFileChosenByTheCallerReadsItsOwnFolderToo) {
    Write("prefabs/shared.json", R"({"name": "Shared"})");
    hw::test::ScopedTempDir other{"hw-data-level"};
    auto write = [&](const std::string& rel, const std::string& text) {
        std::filesystem::create_directories((other.path() / rel).parent_path());
        std::ofstream(other.path() / rel) << text;
    };
    write("levels/local.json", R"({"name": "Local"})");
    write("secret.json", R"({"name": "Secret"})");
    write("levels/level.json", R"({"id": "level", "children": [
        {"prefab": "prefabs/shared.json"}, {"prefab": "local.json"},
        {"prefab": "../secret.json", "id": "up"}]})");
    GameObject* level = loader->LoadTemplateFile(other.path() / "levels/level.json", report);
    ASSERT_NE(level, nullptr);
    EXPECT_NE(level->transform().Find("Shared"), nullptr);
    EXPECT_NE(level->transform().Find("Local"), nullptr);
    EXPECT_EQ(level->transform().Find("Secret"), nullptr);
    ASSERT_EQ(report.Lines().size(), 1u) << Lines();
    EXPECT_NE(report.Lines()[0].find("up: prefab: cannot place prefab '../secret.json': the path "
                                     "leaves"),
              std::string::npos);
}

}  // namespace hwtest
