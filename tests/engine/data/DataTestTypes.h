#pragma once
// Small components and a fixture shared by the data loader suites: every kind of field, a
// component that records what it saw in Awake, and a temporary asset root.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/data/AssetStore.h"
#include "engine/data/CoreTypes.h"
#include "engine/data/DocumentLoader.h"
#include "engine/data/TypeRegistry.h"
#include "support/ScopedTempDir.h"

namespace hwtest {

using namespace hw;

enum class Facing { Left, Right, Up };

struct DummyAsset {
    std::string file;
    std::string fragment;
};

struct Waypoint {
    Vec2 at;
    float waitSec = 0.5f;
    Handle<GameObject> marker;
};

class Lamp;

class Door : public ComponentT<Door> {
  public:
    float speed = 2;
    int count = 3;
    bool open = false;
    std::string label = "door";
    Facing facing = Facing::Left;
    Vec2 size{1, 1};
    Vec3 offset{};
    Color tint = Color::White();
    Handle<GameObject> target;
    Handle<Lamp> lamp;
    std::vector<Handle<GameObject>> links;
    std::vector<Waypoint> path;
    std::vector<int> codes;
    AssetRef<DummyAsset> icon;
};

/// Records, in Awake, whether its references already point where they should: Awake must see
/// the whole copy with every handle remapped.
class Lamp : public ComponentT<Lamp> {
  public:
    float brightness = 1;
    Handle<Door> door;
    // Filled in Awake.
    bool awoke = false;
    bool doorReady = false;         // door resolved and lives in the same root
    bool doorTargetInside = false;  // the door's own target also points into the same root
    void Awake() override {
        awoke = true;
        Door* d = door.Get();
        if (d == nullptr) return;
        Transform& root = transform().root();
        doorReady = d->gameObject().transform().IsChildOf(root) || &d->transform() == &root;
        GameObject* t = d->target.Get();
        doorTargetInside =
            t != nullptr && (t->transform().IsChildOf(root) || &t->transform() == &root);
    }
};

inline void RegisterTestTypes(TypeRegistry& r) {
    RegisterCoreTypes(r);
    r.Layer("Walker", 8);
    r.Enum<Facing>({{"left", Facing::Left}, {"right", Facing::Right}, {"up", Facing::Up}});
    r.Struct<Waypoint>("Waypoint")
        .Field("at", &Waypoint::at)
        .Field("wait", &Waypoint::waitSec)
        .Field("marker", &Waypoint::marker);
    r.Component<Door>("Door")
        .Field("speed", &Door::speed)
        .Field("count", &Door::count)
        .Field("open", &Door::open)
        .Field("label", &Door::label)
        .Field("facing", &Door::facing)
        .Field("size", &Door::size)
        .Field("offset", &Door::offset)
        .Field("tint", &Door::tint)
        .Field("target", &Door::target)
        .Field("lamp", &Door::lamp)
        .Field("links", &Door::links)
        .Field("path", &Door::path)
        .Field("codes", &Door::codes)
        .Field("icon", &Door::icon)
        .Alias("velocity", "speed")
        .Alias("chain", "links");
    r.Component<Lamp>("Lamp").Field("brightness", &Lamp::brightness).Field("door", &Lamp::door);
}

class DataTest : public ::testing::Test {
  protected:
    void SetUp() override {
        RegisterTestTypes(registry);
        assets.SetRoot(dir);
        assets.RegisterLoader<DummyAsset>(
            [this](const AssetRequest& req, std::string& error) -> std::shared_ptr<DummyAsset> {
                ++assetLoads;
                if (!std::filesystem::exists(req.path)) {
                    error = "file not found";
                    return nullptr;
                }
                return std::make_shared<DummyAsset>(DummyAsset{req.file, req.fragment});
            });
        scene = std::make_unique<Scene>("test", -1, Scene::State::Building);
        loader = std::make_unique<DocumentLoader>(engine, registry, dir, &assets);
        report.SetLogging(false);
    }
    void TearDown() override {
        loader.reset();
        scene.reset();
    }

    void Write(const std::string& rel, const std::string& text) {
        std::filesystem::path p = dir / rel;
        std::filesystem::create_directories(p.parent_path());
        std::ofstream(p) << text;
    }
    /// Builds `text` as "scene.json" into the test's building scene.
    bool Build(const std::string& text) {
        Write("scene.json", text);
        return loader->BuildScene("scene.json", *scene, report);
    }
    GameObject* Root(const std::string& name) const {
        for (GameObject* go : scene->roots())
            if (go->name() == name) return go;
        return nullptr;
    }
    std::string Lines() const {
        std::string out;
        for (const std::string& l : report.Lines()) out += l + "\n";
        return out;
    }

    TypeRegistry registry;  // outlives the engine: the engine's remap hook points at it
    Engine engine;
    AssetStore assets;
    hw::test::ScopedTempDir tmp{"hw-data-test"};
    const std::filesystem::path dir = tmp.path();
    std::unique_ptr<Scene> scene;
    std::unique_ptr<DocumentLoader> loader;
    LoadReport report;
    int assetLoads = 0;
};

}  // namespace hwtest
