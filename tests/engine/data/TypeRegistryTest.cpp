// Field codecs and the registry: every registered type loads, values land in the right
// members, absent fields keep the member initialiser, and bad values are reported one line each.

#include <gtest/gtest.h>

#include "DataTestTypes.h"

namespace hwtest {

TEST_F(DataTest, EveryRegisteredComponentTypeLoadsFromAMinimalDocument) {
    // An empty registry would make the loop below pass without testing anything.
    ASSERT_FALSE(registry.components().empty());
    for (const auto& type : registry.components()) {
        SCOPED_TRACE(type->name);
        report.Clear();
        // The scene is replaced on each pass, since every document reuses the name "A" and
        // Root("A") must find the object built for the current type. The report is cleared for the
        // same reason.
        scene = std::make_unique<Scene>("t", -1, Scene::State::Building);
        ASSERT_TRUE(Build(R"({"name": "A", "components": [{"type": ")" + type->name + R"("}]})"))
            << Lines();
        GameObject* a = Root("A");
        ASSERT_NE(a, nullptr);
        // The document lists one component but two are expected, because an object already has one
        // of its own at index 0. The loaded one therefore sits at index 1, and the size check has
        // to stop the test before that index is read.
        ASSERT_EQ(a->components().size(), 2u);
        // A non-null cast shows that the name in the document produced an object of the type
        // registered under it.
        EXPECT_NE(type->cast(*a->components()[1]), nullptr);
    }
}

// Object A uses the long forms and most Door fields, while B uses the short or alternative forms
// and leaves the rest out, so the defaults can be checked on B.
TEST_F(DataTest, FieldsAreReadAndAbsentFieldsKeepTheirDefaults) {
    // The icon field refers to this file, and an asset that cannot be loaded counts as a problem
    // and would make Build fail.
    Write("icons.json", "{}");
    ASSERT_TRUE(Build(R"({"objects": [
        {"id": "a", "name": "A", "tag": "Player", "layer": "Walker", "active": false,
         "transform": {"position": [1, 2], "rotation": 90, "scale": [2, 3]},
         "components": [{"type": "Door", "speed": 4.5, "count": 7, "open": true, "label": "front",
                         "facing": "right", "size": [3, 4], "offset": [1, 2, 3], "tint": "#FF000080",
                         "codes": [1, 2, 3], "icon": "icons.json#key",
                         "path": [{"at": [1, 1], "wait": 2}, {"at": [2, 2]}]}]},
        {"name": "B", "layer": 3, "transform": {"rotation": [10, 20, 30], "scale": 2},
         "components": [{"type": "Door", "velocity": 9, "facing": 2, "tint": [0, 0.5, 1]}, {"type": "Lamp", "enabled": false}]}
    ]})"))
        << Lines();

    GameObject* a = Root("A");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->tag(), "Player");
    // A layer may be given by name or by number: "Walker" resolves to 8 here, and B passes 3
    // directly.
    EXPECT_EQ(a->layer(), 8);
    EXPECT_FALSE(a->activeSelf());
    // A two-element position leaves z at 0.
    EXPECT_EQ(a->transform().localPosition(), Vec3(1, 2, 0));
    // A single rotation number turns about z, whereas B's three-element array sets all the angles.
    EXPECT_EQ(a->transform().localEulerAngles(), Vec3(0, 0, 90));
    // Two scale elements leave z at 1, not 0, which would flatten the object. A single number, as
    // in B, applies to all three axes.
    EXPECT_EQ(a->transform().localScale(), Vec3(2, 3, 1));
    Door* d = a->GetComponent<Door>();
    ASSERT_NE(d, nullptr);
    EXPECT_FLOAT_EQ(d->speed, 4.5f);
    EXPECT_EQ(d->count, 7);
    EXPECT_TRUE(d->open);
    EXPECT_EQ(d->label, "front");
    EXPECT_EQ(d->facing, Facing::Right);
    EXPECT_EQ(d->size, Vec2(3, 4));
    EXPECT_EQ(d->offset, Vec3(1, 2, 3));
    // The hex digits are read as red, green, blue, alpha: FF, 00, 00, 80 become 1, 0, 0 and
    // 128/255.
    EXPECT_EQ(d->tint, Color(1, 0, 0, 128 / 255.0f));
    EXPECT_EQ(d->codes, (std::vector<int>{1, 2, 3}));
    ASSERT_TRUE(d->icon);
    // The reference is split at the '#': the part before it names the file and the part after it
    // becomes the fragment.
    EXPECT_EQ(d->icon->file, "icons.json");
    EXPECT_EQ(d->icon->fragment, "key");
    ASSERT_EQ(d->path.size(), 2u);
    EXPECT_FLOAT_EQ(d->path[0].waitSec, 2);
    EXPECT_FLOAT_EQ(d->path[1].waitSec, 0.5f);  // struct member initialiser
    EXPECT_EQ(d->path[1].at, Vec2(2, 2));

    GameObject* b = Root("B");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->layer(), 3);
    EXPECT_EQ(b->transform().localEulerAngles(), Vec3(10, 20, 30));
    EXPECT_EQ(b->transform().localScale(), Vec3(2, 2, 2));
    Door* db = b->GetComponent<Door>();
    EXPECT_FLOAT_EQ(db->speed, 9);  // through the alias
    // An enum field also takes its numeric value, so 2 gives Up where A used the text "right".
    EXPECT_EQ(db->facing, Facing::Up);
    // Three colour components leave alpha at 1, so the colour is opaque.
    EXPECT_EQ(db->tint, Color(0, 0.5f, 1, 1));
    EXPECT_EQ(db->count, 3);  // defaults
    EXPECT_EQ(db->label, "door");
    // A reference field that the document doesn't mention stays empty and tests as false.
    EXPECT_FALSE(db->target);
    EXPECT_FALSE(b->GetComponent<Lamp>()->enabled());
}

// Each bad document gives exactly one line naming the file, the object and the field, and the
// field keeps its default.
TEST_F(DataTest, BadDataGivesOneLineNamingFileObjectAndField) {
    struct Case {
        const char* doc;
        const char* line;  // expected "file: object: field: problem" (prefix is enough)
    };
    // Each row holds a single fault, because the loop accepts exactly one problem per document.
    // The object part of the line is the id if there is one, otherwise the path of names, as in
    // "Top/Kid". A component of unknown or missing type is named by its index, components[0], and
    // a bad list element by its position, Door.codes[1]. A dash stands where no object or field
    // applies, as with malformed JSON.
    const Case cases[] = {
        {R"({"id": "a", "components": [{"type": "Nope"}]})",
         "scene.json: a: components[0]: unknown component type 'Nope'"},
        {R"({"id": "a", "components": [{"type": "Door", "sped": 1}]})",
         "scene.json: a: Door.sped: unknown field"},
        {R"({"id": "a", "components": [{"type": "Door", "speed": "fast"}]})",
         "scene.json: a: Door.speed: expected a number"},
        {R"({"id": "a", "components": [{"type": "Door", "count": 1.5}]})",
         "scene.json: a: Door.count: expected an integer"},
        {R"({"id": "a", "components": [{"type": "Door", "count": 1e12}]})",
         "scene.json: a: Door.count: number out of range"},
        {R"({"id": "a", "components": [{"type": "Door", "open": 1}]})",
         "scene.json: a: Door.open: expected true or false"},
        {R"({"id": "a", "components": [{"type": "Door", "facing": "down"}]})",
         "scene.json: a: Door.facing: unknown value 'down'"},
        {R"({"id": "a", "components": [{"type": "Door", "size": [1]}]})",
         "scene.json: a: Door.size: expected [x, y]"},
        {R"({"id": "a", "components": [{"type": "Door", "tint": "#12345"}]})",
         "scene.json: a: Door.tint: expected a colour"},
        {R"({"id": "a", "components": [{"type": "Door", "tint": [2, 0, 0]}]})",
         "scene.json: a: Door.tint: colour components are 0..1"},
        {R"({"id": "a", "components": [{"type": "Door", "codes": [1, "x", 3]}]})",
         "scene.json: a: Door.codes[1]: expected an integer"},
        {R"({"id": "a", "components": [{"type": "Door", "path": [{"at": [0, 0], "sleep": 1}]}]})",
         "scene.json: a: Door.path[0].sleep: unknown field"},
        {R"({"id": "a", "components": [{"type": "Door", "target": "ghost"}]})",
         "scene.json: a: Door.target: missing reference 'ghost'"},
        {R"({"id": "a", "components": [{"type": "Door", "lamp": "a"}]})",
         "scene.json: a: Door.lamp: reference 'a': referenced object has no Lamp component"},
        {R"({"id": "a", "components": [{"type": "Door", "target": "a/Nope"}]})",
         "scene.json: a: Door.target: missing reference 'a/Nope'"},
        {R"({"id": "a", "components": [{"type": "Door", "target": 5}]})",
         "scene.json: a: Door.target: expected a reference"},
        {R"({"id": "a", "components": [{"type": "Door", "icon": "missing.png"}]})",
         "scene.json: a: Door.icon: cannot load asset 'missing.png'"},
        {R"({"id": "a", "components": [{}]})", "scene.json: a: components[0]: missing \"type\""},
        {R"({"id": "a", "layer": "Sky"})", "scene.json: a: layer: unknown layer 'Sky'"},
        {R"({"id": "a", "layer": 40})",
         "scene.json: a: layer: expected a layer name or a number 0..31"},
        {R"({"id": "a", "colour": 1})", "scene.json: a: colour: unknown field"},
        {R"({"id": "a", "transform": {"position": "here"}})",
         "scene.json: a: transform.position: expected [x, y]"},
        {R"({"id": "a", "transform": {"skew": 1}})",
         "scene.json: a: transform.skew: unknown field"},
        {R"({"name": "Top", "children": [{"name": "Kid", "components": [{"type": "Door", "speed": null}]}]})",
         "scene.json: Top/Kid: Door.speed: expected a number"},
        {R"({"objects": [{"id": "a"}, {"id": "a"}]})", "scene.json: a: id: duplicate id 'a'"},
        {R"({"id": "a", "components": [{"type": "Door", "speed": )",
         "scene.json: -: -: malformed JSON (byte "},
        {R"([1, 2])", "scene.json: -: -: expected an object at the top of the document"},
        {R"({"objects": [{"prefab": "nowhere.json", "id": "p"}]})",
         "scene.json: p: prefab: cannot place prefab 'nowhere.json': file not found"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.doc);
        // Without clearing, problems from earlier rows would add up and break the count of one.
        report.Clear();
        scene = std::make_unique<Scene>("t", -1, Scene::State::Building);
        // One bad field is enough to make the whole build return false, even though the rest of
        // the document may have loaded.
        EXPECT_FALSE(Build(c.doc));
        // This has to be an ASSERT, since the next check reads the first line and there may be
        // none.
        ASSERT_EQ(report.problems().size(), 1u) << Lines();
        // Searching backwards from position 0 can only match at the very start, so a result of 0
        // means the line begins with the expected text. The rest may vary, such as the byte
        // position after "(byte ".
        EXPECT_EQ(report.Lines()[0].rfind(c.line, 0), 0u)
            << "expected: " << c.line << "\n     got: " << Lines();
        // Whatever did load kept its defaults.
        if (GameObject* a = Root("a"))
            if (Door* d = a->GetComponent<Door>()) {
                // Reached only when a root "a" with a Door exists, so rows such as malformed JSON
                // skip these checks. In a row like "speed": "fast" this shows that the rejected
                // value did not overwrite the initialiser 2.
                EXPECT_FLOAT_EQ(d->speed, 2);
                EXPECT_EQ(d->count, 3);
                EXPECT_EQ(d->tint, Color::White());
                EXPECT_FALSE(d->target);
            }
    }
}

TEST_F(DataTest, MissingSceneFileIsOneLine) {
    // The loader is called directly with a path that was never written, so the failure comes
    // before any parsing.
    EXPECT_FALSE(loader->BuildScene("levels/none.json", *scene, report));
    ASSERT_EQ(report.problems().size(), 1u);
    // No object or field was reached, so both places hold a dash and the file part is the
    // requested path.
    EXPECT_EQ(report.Lines()[0], "levels/none.json: -: -: file not found");
    // A failed read must leave the scene empty, with no half-built roots.
    EXPECT_TRUE(scene->roots().empty());
}

}  // namespace hwtest
