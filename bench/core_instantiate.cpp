// Instantiating a template of 50 objects carrying 100 components (one of which references
// another object of the template, so remapping is exercised), including Awake/OnEnable.

#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/Engine.h"

namespace {

// Gives every object a component with no references, so its copying cost is plain fields plus one
// Awake call per copy.
class Body : public hw::ComponentT<Body> {
  public:
    void Awake() override { ++awakes; }
    float speed = 1;
    int awakes = 0;
};

class Link : public hw::ComponentT<Link> {
  public:
    // Without this override a copied Link would keep the handle of the template's object instead
    // of its counterpart in the copy.
    void RemapReferences(const hw::ReferenceRemap& remap) override { target = remap.Map(target); }
    hw::Handle<hw::GameObject> target;
};

hw::GameObject& BuildTemplate(hw::Engine& engine) {
    hw::GameObject& root = engine.CreateTemplate("level");
    std::vector<hw::GameObject*> all{&root};
    for (int i = 1; i < 50; ++i) {
        hw::GameObject& go = engine.CreateGameObjectIn(engine.scenes().templateStore(), "part");
        // The parent index i / 4 is below i, so the parent already exists: parts 1 to 3 go under
        // the root, 4 to 7 under part 1.
        go.transform().SetParent(&all[static_cast<size_t>(i / 4)]->transform(), false);
        go.transform().SetLocalPosition({static_cast<float>(i), 0, 0});
        all.push_back(&go);
    }
    // A second pass is needed because a link may point forward: object 0 targets 7, while 49 wraps
    // round to 6.
    for (size_t i = 0; i < all.size(); ++i) {
        all[i]->AddComponent<Body>();
        all[i]->AddComponent<Link>()->target = all[(i + 7) % all.size()]->handle();
    }
    return root;
}

void BM_Instantiate50Objects100Components(benchmark::State& state) {
    hw::Engine engine;
    engine.clock().SetFixedStep(true);
    hw::GameObject& tmpl = BuildTemplate(engine);
    hw::GameObject& parent = engine.CreateGameObject("parent");
    std::vector<hw::GameObject*> copies;
    copies.reserve(64);
    for (auto _ : state) {
        copies.push_back(engine.Instantiate(tmpl, &parent.transform()));
        // Copies are destroyed in batches of 64, so the timer is paused once per batch. The list
        // keeps its capacity when cleared and never reallocates.
        if (copies.size() == 64) {
            state.PauseTiming();
            for (hw::GameObject* c : copies) engine.Destroy(*c);
            copies.clear();
            engine.Step(0);
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_Instantiate50Objects100Components)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
