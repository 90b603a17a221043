// Instantiating a loaded template of 50 objects and 100 components whose registered fields
// include handles (remapped by the registry's hook) and a list of structs.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/Engine.h"
#include "engine/data/DocumentLoader.h"
#include "engine/data/TypeRegistry.h"
#include "support/ScopedTempDir.h"

namespace {

using namespace hw;

// A handle inside a struct inside a list: remapping a copied Mover has to reach into each element
// of its stops, not just its direct fields.
struct Stop {
    Vec2 at;
    Handle<GameObject> marker;
};

class Mover : public ComponentT<Mover> {
  public:
    float speed = 1;
    Vec2 direction{1, 0};
    Handle<GameObject> target;
    std::vector<Stop> stops;
};

class Follower : public ComponentT<Follower> {
  public:
    // Refers to a component rather than an object, so the document names it as an object id plus a
    // type, such as "o3/Mover".
    Handle<Mover> leader;
    Color tint;
    int order = 0;
};

// The field names given here are the keys that MakeDocument writes, so the two must change
// together. The document sets neither direction nor tint, which therefore keep their defaults.
void Register(TypeRegistry& r) {
    r.Struct<Stop>("Stop").Field("at", &Stop::at).Field("marker", &Stop::marker);
    r.Component<Mover>("Mover")
        .Field("speed", &Mover::speed)
        .Field("direction", &Mover::direction)
        .Field("target", &Mover::target)
        .Field("stops", &Mover::stops);
    r.Component<Follower>("Follower")
        .Field("leader", &Follower::leader)
        .Field("tint", &Follower::tint)
        .Field("order", &Follower::order);
}

// Root with 49 children; every object has a Mover and a Follower (100 components).
std::string MakeDocument() {
    std::string children;
    for (int i = 1; i < 50; ++i) {
        if (i > 1) children += ",";
        // Each child refers to the object before it: o2 targets o1 and follows "o1/Mover", and o1
        // refers to the root. Every reference thus stays inside the template.
        std::string prev = "o" + std::to_string(i - 1);
        children +=
            R"({"id": "o)" + std::to_string(i) + R"(", "name": "N)" + std::to_string(i) +
            R"(", "components": [{"type": "Mover", "speed": 2, "target": ")" + prev +
            R"(", "stops": [{"at": [1, 2], "marker": "o0"}]}, {"type": "Follower", "leader": ")" +
            prev + R"(/Mover", "order": )" + std::to_string(i) + "}]}";
    }
    // All 49 children hang directly under the root, whose Follower follows the root's own Mover.
    return R"({"id": "o0", "name": "Root", "components": [{"type": "Mover"}, {"type": "Follower", "leader": "o0/Mover"}],
               "children": [)" +
           children + "]}";
}

void BM_InstantiateTemplate50Objects100Components(benchmark::State& state) {
    hw::test::ScopedTempDir tmp("hw-bench-data");
    const std::filesystem::path& dir = tmp.path();
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the loader reads it.
    std::ofstream(dir / "prefab.json") << MakeDocument();
    TypeRegistry registry;
    Register(registry);
    Engine engine;
    engine.clock().SetFixedStep(true);
    DocumentLoader loader(engine, registry, dir);
    LoadReport report;
    GameObject* prefab = loader.LoadTemplate("prefab.json", report);
    if (prefab == nullptr || report.hasErrors()) {
        state.SkipWithError("template did not load");
        return;
    }
    {  // the measured path must really remap: a follower's leader points into its own copy
        // Child 1 is o2, whose leader must be the Mover of child 0, o1, in this same copy. A
        // handle still pointing at the template would fail the comparison. The trial copy is then
        // destroyed before timing starts.
        GameObject* copy = engine.Instantiate(*prefab);
        Follower* f = copy->transform().GetChild(1)->gameObject().GetComponent<Follower>();
        if (f->leader.Get() != copy->transform().GetChild(0)->gameObject().GetComponent<Mover>()) {
            state.SkipWithError("references were not remapped");
            return;
        }
        engine.Destroy(*copy);
        engine.Step(0);
    }
    for (auto _ : state) {
        GameObject* copy = engine.Instantiate(*prefab);
        benchmark::DoNotOptimize(copy);
        // Destruction and the following step are kept out of the measured time. Each copy is
        // destroyed before the next is made, so copies do not pile up as iterations grow.
        state.PauseTiming();
        engine.Destroy(*copy);
        engine.Step(0);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_InstantiateTemplate50Objects100Components)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
