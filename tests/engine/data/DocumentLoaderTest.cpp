// Documents: references resolved after the whole document exists, prefab placement with
// overrides, templates parsed once, remapping and Awake on instantiation, scene builders and
// the check mode.

#include <gtest/gtest.h>

#include "DataTestTypes.h"
#include "engine/data/DocumentCheck.h"

namespace hwtest {

namespace {
// A door with a lamp and a hinge; the door targets the hinge, the lamp points at the door.
const char* kDoorPrefab = R"({
    "id": "root", "name": "DoorPrefab",
    "components": [{"type": "Door", "target": "hinge", "lamp": "light/Lamp", "links": ["hinge", "root"],
                    "path": [{"at": [1, 0], "marker": "light"}]}],
    "children": [
        {"id": "hinge", "name": "Hinge", "transform": {"position": [0.5, 0]}},
        {"id": "light", "name": "Light", "components": [{"type": "Lamp", "door": "root/Door", "brightness": 0.5}],
         "children": [{"name": "Bulb"}]}
    ]})";
}  // namespace

TEST_F(DataTest, ReferencesResolveForwardsBackwardsAndByPath) {
    // "First" names an object that comes later in the text and "Last" one that comes earlier, so
    // neither reading order alone could satisfy both. A path such as "nested/Arm/Hand" starts at
    // an id and goes on by child names, as Arm and Hand have no ids.
    ASSERT_TRUE(Build(R"({"objects": [
        {"id": "first", "name": "First", "components": [{"type": "Door", "target": "last", "lamp": "last/Lamp"}]},
        {"id": "last", "name": "Last", "components": [{"type": "Lamp", "door": "first"}, {"type": "Door", "target": "nested/Arm/Hand"}]},
        {"id": "nested", "name": "Nested", "children": [{"name": "Arm", "children": [{"name": "Hand"}]}],
         "components": [{"type": "Door", "target": "nested/Arm", "links": ["first", null, "last"]}]}
    ]})"))
        << Lines();
    GameObject* first = Root("First");
    GameObject* last = Root("Last");
    GameObject* nested = Root("Nested");
    ASSERT_TRUE(first && last && nested);
    Door* d = first->GetComponent<Door>();
    EXPECT_EQ(d->target.Get(), last);                      // forward
    EXPECT_EQ(d->lamp.Get(), last->GetComponent<Lamp>());  // "id/ComponentType"
    EXPECT_EQ(last->GetComponent<Lamp>()->door.Get(), d);  // backward, first Door of the object
    Door* n = nested->GetComponent<Door>();
    EXPECT_EQ(n->target.Get(), &nested->transform().Find("Arm")->gameObject());
    ASSERT_EQ(n->links.size(), 3u);
    EXPECT_EQ(n->links[0].Get(), first);
    // A null entry keeps its place as an unset handle, so the list has three entries and "last"
    // stays at index 2.
    EXPECT_TRUE(n->links[1].IsUnset());
    EXPECT_EQ(n->links[2].Get(), last);
    EXPECT_EQ(last->GetComponent<Door>()->target.Get(),
              &nested->transform().Find("Arm/Hand")->gameObject());
}

// A list of references read twice (its key and its old alias) must not leave the first read's
// waiting references pointing into the list it replaced.
TEST_F(DataTest, ReferenceListReadTwiceKeepsOnlyTheLastValue) {
    // "chain" is registered as an alias of "links". The longer list comes first on purpose: it
    // leaves three references to resolve, while the list that replaces it has room for one.
    ASSERT_TRUE(Build(R"({"objects": [{"id": "a", "name": "A"}, {"id": "b", "name": "B",
        "components": [{"type": "Door", "chain": ["a", "a", "a"], "links": ["b"]}]}]})"))
        << Lines();
    const Door* d = Root("B")->GetComponent<Door>();
    // One entry shows that the second list replaced the first instead of being appended to it;
    // four would mean they were joined.
    ASSERT_EQ(d->links.size(), 1u);
    EXPECT_EQ(d->links[0].Get(), Root("B"));
}

TEST_F(DataTest, PrefabPlacementAppliesOverridesAndExposesInnerObjects) {
    Write("prefabs/door.json", kDoorPrefab);
    // An override key is a path from the prefab's root: optional object steps, by id ("light") or
    // by name ("Light/Bulb"), then a component and field, or a property of the object itself such
    // as "name" or "active". Without object steps, as in "Door/speed", it addresses the root.
    ASSERT_TRUE(Build(R"({"objects": [
        {"prefab": "prefabs/door.json", "id": "door1", "name": "FrontDoor", "transform": {"position": [5, 6]},
         "overrides": {
            "Door/speed": 8,
            "light/Lamp/brightness": 0.25,
            "Light/Bulb/name": "BigBulb",
            "hinge/active": false,
            "hinge/transform/rotation": 45,
            "Door/target": "switch"
         }},
        {"prefab": "prefabs/door.json", "id": "door2", "overrides": {"transform/scale": 2, "tag": "Exit"}},
        {"id": "switch", "name": "Switch", "components": [
            {"type": "Door", "target": "door1.hinge", "links": ["door1/Light/BigBulb", "door2/Hinge"], "lamp": "door2.light/Lamp"}]}
    ]})"))
        << Lines();
    // Both placements are copies of the same template, so the prefab counts once.
    EXPECT_EQ(loader->templateCount(), 1u);

    GameObject* door1 = Root("FrontDoor");
    // The second placement gives no name, so its root keeps the one written in the prefab.
    GameObject* door2 = Root("DoorPrefab");
    GameObject* sw = Root("Switch");
    ASSERT_TRUE(door1 && door2 && sw);
    EXPECT_EQ(door1->transform().localPosition(), Vec3(5, 6, 0));
    Door* d1 = door1->GetComponent<Door>();
    EXPECT_FLOAT_EQ(d1->speed, 8);
    EXPECT_EQ(d1->target.Get(),
              sw);  // a reference override names an object of the placing document
    Transform* hinge1 = door1->transform().Find("Hinge");
    ASSERT_NE(hinge1, nullptr);
    EXPECT_FALSE(hinge1->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(hinge1->localRotationZ(), 45);
    // The bulb is found under its overridden name.
    EXPECT_NE(door1->transform().Find("Light/BigBulb"), nullptr);
    Lamp* lamp1 = door1->transform().Find("Light")->gameObject().GetComponent<Lamp>();
    EXPECT_FLOAT_EQ(lamp1->brightness, 0.25f);
    EXPECT_EQ(lamp1->door.Get(), d1);  // remapped to this copy

    // The second placement is untouched by the first one's overrides and points into itself.
    Door* d2 = door2->GetComponent<Door>();
    EXPECT_FLOAT_EQ(d2->speed, 2);
    // A single number for scale sets all three axes.
    EXPECT_EQ(door2->transform().localScale(), Vec3(2, 2, 2));
    EXPECT_EQ(door2->tag(), "Exit");
    // The override of "Door/target" belongs to door1 alone; here the prefab's own "hinge"
    // reference must lead to the hinge of this copy, not to that of door1 or the template.
    EXPECT_EQ(d2->target.Get(), &door2->transform().Find("Hinge")->gameObject());
    EXPECT_FLOAT_EQ(door2->transform().Find("Light")->gameObject().GetComponent<Lamp>()->brightness,
                    0.5f);

    Door* ds = sw->GetComponent<Door>();
    // A dot steps from a placement's id to an id inside its prefab, while a slash steps by object
    // name. "door2.light/Lamp" uses both, ending in a component type. "door1/Light/BigBulb" works
    // only because references are resolved after the overrides have renamed the bulb.
    EXPECT_EQ(ds->target.Get(), &hinge1->gameObject());
    ASSERT_EQ(ds->links.size(), 2u);
    EXPECT_EQ(ds->links[0].Get(), &door1->transform().Find("Light/BigBulb")->gameObject());
    EXPECT_EQ(ds->links[1].Get(), &door2->transform().Find("Hinge")->gameObject());
    EXPECT_EQ(ds->lamp.Get(), door2->transform().Find("Light")->gameObject().GetComponent<Lamp>());
}

TEST_F(DataTest, BadOverridesAreReportedAndTheRestApplies) {
    Write("prefabs/door.json", kDoorPrefab);
    // Four of the five entries are wrong, each in its own way: no such object, no such field, no
    // such component on an existing object, and a value of the wrong type. The valid "Door/count"
    // stands between them to show that an error does not stop the entries around it, although the
    // build as a whole returns false.
    EXPECT_FALSE(Build(R"({"prefab": "prefabs/door.json", "id": "d", "overrides": {
        "ghost/Door/speed": 1, "Door/sped": 1, "hinge/Lamp/brightness": 1, "Door/count": 9, "Door/speed": "x"}})"));
    const auto lines = report.Lines();
    ASSERT_EQ(lines.size(), 4u) << Lines();
    std::string all = Lines();
    EXPECT_NE(
        all.find("scene.json: d: overrides[ghost/Door/speed]: no object 'ghost' in the prefab"),
        std::string::npos)
        << all;
    EXPECT_NE(all.find("scene.json: d: overrides[Door/sped]: unknown field"), std::string::npos)
        << all;
    // The key uses the id "hinge", but the message gives the object's name, "Hinge".
    EXPECT_NE(all.find("scene.json: d: overrides[hinge/Lamp/brightness]: object 'Hinge' has no "
                       "Lamp component"),
              std::string::npos)
        << all;
    EXPECT_NE(all.find("scene.json: d: overrides[Door/speed]: expected a number"),
              std::string::npos)
        << all;
    Door* d = Root("DoorPrefab")->GetComponent<Door>();
    EXPECT_EQ(d->count, 9);
    // The rejected value leaves the field alone: the prefab sets no speed, so this is the default
    // from Door.
    EXPECT_FLOAT_EQ(d->speed, 2);
}

TEST_F(DataTest, TemplateIsParsedOnceAndNeverReRead) {
    Write("prefabs/door.json", kDoorPrefab);
    GameObject* t1 = loader->LoadTemplate("prefabs/door.json", report);
    ASSERT_NE(t1, nullptr) << Lines();
    // A template is kept inactive and in a store of its own, apart from the scenes in play.
    EXPECT_FALSE(t1->activeInHierarchy());
    EXPECT_EQ(t1->scene(), &engine.scenes().templateStore());
    // With the file gone, the loads below can succeed only from the template kept in memory.
    std::filesystem::remove(dir / "prefabs/door.json");
    // The "./" spelling must lead to the same template, so paths are compared in a normalised
    // form. Otherwise this would be a second load, and it would fail.
    EXPECT_EQ(loader->LoadTemplate("prefabs/./door.json", report), t1);
    EXPECT_NE(loader->InstantiatePrefab("prefabs/door.json", nullptr, report), nullptr);
    EXPECT_EQ(loader->templateCount(), 1u);
    EXPECT_FALSE(report.hasErrors()) << Lines();
    // Templates stay out of look-ups.
    std::vector<Door*> found;
    engine.FindObjectsOfType(found);
    // Two Doors exist by now, one in the template and one in the instance; only the instance's is
    // found.
    EXPECT_EQ(found.size(), 1u);
}

TEST_F(DataTest, InstantiationRemapsInsideReferencesAndKeepsOutsideOnes) {
    Write("prefabs/door.json", kDoorPrefab);
    GameObject* tmpl = loader->LoadTemplate("prefabs/door.json", report);
    ASSERT_NE(tmpl, nullptr) << Lines();
    GameObject& outside = engine.CreateGameObject("Outside");
    // A reference leaving the template (set by code) must survive instantiation unchanged.
    tmpl->GetComponent<Door>()->links.push_back(outside.handle());

    GameObject& parent = engine.CreateGameObject("Parent");
    // The copy is made by the engine and not by the loader, so handles must be remapped on this
    // route too.
    GameObject* copy = engine.Instantiate(*tmpl, &parent.transform());
    ASSERT_NE(copy, nullptr);
    Door* d = copy->GetComponent<Door>();
    GameObject* hinge = &copy->transform().Find("Hinge")->gameObject();
    GameObject* light = &copy->transform().Find("Light")->gameObject();
    EXPECT_EQ(d->target.Get(), hinge);
    EXPECT_EQ(d->lamp.Get(), light->GetComponent<Lamp>());
    // The prefab lists two inner objects, "hinge" and "root", and the test added the outside one.
    // The first two must move to the copy, while the third has no counterpart there and keeps its
    // target.
    ASSERT_EQ(d->links.size(), 3u);
    EXPECT_EQ(d->links[0].Get(), hinge);
    EXPECT_EQ(d->links[1].Get(), copy);
    EXPECT_EQ(d->links[2].Get(), &outside);
    ASSERT_EQ(d->path.size(), 1u);
    EXPECT_EQ(d->path[0].marker.Get(), light);  // handles inside registered structs too
    EXPECT_EQ(light->GetComponent<Lamp>()->door.Get(), d);
    // The template itself is unchanged.
    EXPECT_EQ(tmpl->GetComponent<Door>()->target.Get(),
              &tmpl->transform().Find("Hinge")->gameObject());
}

TEST_F(DataTest, AwakeRunsOnlyAfterTheWholeCopyExistsAndIsRemapped) {
    Write("prefabs/door.json", kDoorPrefab);
    // No parent is given, so the copy is its own root, and that is the root the Lamp compares
    // against in Awake.
    GameObject* copy = loader->InstantiatePrefab("prefabs/door.json", nullptr, report);
    ASSERT_NE(copy, nullptr) << Lines();
    Lamp* lamp = copy->transform().Find("Light")->gameObject().GetComponent<Lamp>();
    EXPECT_TRUE(lamp->awoke);
    // These flags were stored during Awake, so they show what the Lamp saw then, not what holds
    // now. A door handle still pointing into the template would lead to a different root and leave
    // this one false.
    EXPECT_TRUE(lamp->doorReady);
    // Follows two handles, from lamp to door and from door to hinge, so the Door's own fields must
    // have been remapped before the Lamp woke.
    EXPECT_TRUE(lamp->doorTargetInside);
    // The template's own Lamp never woke: templates are out of play.
    GameObject* tmpl = loader->LoadTemplate("prefabs/door.json", report);
    EXPECT_FALSE(tmpl->transform().Find("Light")->gameObject().GetComponent<Lamp>()->awoke);
}

TEST_F(DataTest, PrefabThatPlacesItselfIsReportedNotFollowed) {
    Write("a.json", R"({"id": "a", "children": [{"prefab": "b.json", "id": "pb"}]})");
    Write("b.json", R"({"id": "b", "children": [{"prefab": "a.json", "id": "pa"}]})");
    // The chain runs from the scene to a.json, to b.json and back to a.json, where it has to stop.
    EXPECT_FALSE(Build(R"({"prefab": "a.json", "id": "top"})"));
    // The loop is reported once, at the placement that closes it ("pa" in b.json); the placements
    // further out add no lines of their own.
    ASSERT_EQ(report.problems().size(), 1u) << Lines();
    EXPECT_EQ(
        report.Lines()[0],
        "b.json: pa: prefab: prefab 'a.json' places itself (directly or through another prefab)");
}

TEST_F(DataTest, NestedPrefabAndVariantDocuments) {
    Write("prefabs/door.json", kDoorPrefab);
    // A variant: a prefab document that is itself a placement with overrides.
    Write("prefabs/red_door.json",
          R"({"prefab": "prefabs/door.json", "id": "base", "name": "RedDoor",
                                       "overrides": {"Door/tint": "#FF0000"}})");
    // Overrides stack up across the two levels: the variant sets the tint, then this placement
    // sets the speed on top of it.
    ASSERT_TRUE(Build(
        R"({"objects": [{"prefab": "prefabs/red_door.json", "id": "r", "overrides": {"Door/speed": 3}}]})"))
        << Lines();
    GameObject* red = Root("RedDoor");
    ASSERT_NE(red, nullptr);
    Door* d = red->GetComponent<Door>();
    // A colour written with six hex digits gets full alpha.
    EXPECT_EQ(d->tint, Color(1, 0, 0, 1));
    EXPECT_FLOAT_EQ(d->speed, 3);
    // The reference has been through two levels of placement and must still end at the hinge of
    // this last copy.
    EXPECT_EQ(d->target.Get(), &red->transform().Find("Hinge")->gameObject());
    // The variant and the door it is based on each count as a template.
    EXPECT_EQ(loader->templateCount(), 2u);
}

TEST_F(DataTest, SceneBuilderBuildsTheDocumentIntoALoadedScene) {
    Write("prefabs/door.json", kDoorPrefab);
    Write("scenes/game.json", R"({"objects": [{"prefab": "prefabs/door.json", "id": "d"},
                                              {"name": "Hud", "components": [{"type": "Lamp", "door": "d"}]}]})");
    // The builder is registered under an index and run by the engine, so the test has no report to
    // hand in; problems are read from lastSceneReport() instead.
    engine.scenes().Register(1, "Game", loader->MakeSceneBuilder("scenes/game.json"));
    engine.scenes().LoadScene(1);
    engine.Step(1.0f / 60);
    EXPECT_FALSE(loader->lastSceneReport().hasErrors());
    Scene& active = engine.scenes().activeScene();
    EXPECT_EQ(active.buildIndex(), 1);
    // The placed door and "Hud" are the roots; children of the door do not count.
    EXPECT_EQ(active.rootCount(), 2);
    GameObject* hud = engine.Find("Hud");
    ASSERT_NE(hud, nullptr);
    Lamp* lamp = hud->GetComponent<Lamp>();
    EXPECT_TRUE(lamp->awoke);
    ASSERT_NE(lamp->door.Get(), nullptr);
    // Guards against a handle that still leads to the template, whose object lives in the template
    // store and not in the active scene.
    EXPECT_EQ(lamp->door->gameObject().scene(), &active);
}

TEST_F(DataTest, CheckDocumentListsEveryProblemIncludingNestedPrefabs) {
    Write("prefabs/bad.json", R"({"id": "p", "components": [{"type": "Door", "speed": "x"}]})");
    Write("scenes/s.json", R"({"objects": [{"prefab": "prefabs/bad.json", "id": "x"},
                                           {"id": "y", "components": [{"type": "Ghost"}]}]})");
    Write("scenes/ok.json", R"({"objects": [{"id": "y", "components": [{"type": "Lamp"}]}]})");
    std::vector<std::string> problems;
    // The scene itself has one mistake and the prefab it places has another; both must be listed
    // from this single call.
    EXPECT_FALSE(CheckDocument("scenes/s.json", problems, registry, dir, &assets));
    ASSERT_EQ(problems.size(), 2u);
    // A problem inside a prefab is listed under the prefab's own path and object id, not under the
    // placement "x" that led to it.
    EXPECT_EQ(problems[0], "prefabs/bad.json: p: Door.speed: expected a number");
    // An unknown type offers no usable component name, so the entry is located by its index in the
    // list.
    EXPECT_EQ(problems[1], "scenes/s.json: y: components[0]: unknown component type 'Ghost'");
    problems.clear();
    EXPECT_TRUE(CheckDocument("scenes/ok.json", problems, registry, dir, &assets));
    EXPECT_TRUE(problems.empty());
    EXPECT_FALSE(CheckDocument("scenes/none.json", problems, registry, dir, &assets));
    // A document that cannot be opened has no object or field to name, so dashes fill those two
    // places.
    EXPECT_EQ(problems, (std::vector<std::string>{"scenes/none.json: -: -: file not found"}));
    EXPECT_EQ(&Engine::Current(), &engine);  // the throwaway engine did not take over
}

}  // namespace hwtest
