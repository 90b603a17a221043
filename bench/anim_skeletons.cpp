// Per-frame cost of the animation runtime: 100 skeletons of 15 bones / 10 slots advanced,
// applied, transformed and collected, plus 500 live particles updated and collected.
// Run the Release build: bench_anim_skeletons --benchmark_min_time=1s

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/anim/AnimationState.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/anim/Skeleton.h"
#include "engine/anim/SkeletonDrawItems.h"

namespace {

using namespace hw;

/// A 15-bone chain-and-branch rig with 10 slots and two looping animations keying every bone.
std::string MakeRig() {
    // The root goes in without a leading comma, so each later bone can start with one. Every bone
    // is listed after its parent, since the parent index below is smaller than i.
    std::string bones = R"({"name": "b0"})";
    for (int i = 1; i < 15; ++i) {
        // Bones 1 to 4 extend a chain from b0, and bones 5 to 14 are leaves, two on each bone of
        // that chain. For example, i = 12 gives (12 - 5) % 5 = 2, so b12 hangs from b2, as b7
        // does.
        int parent = i < 5 ? i - 1 : (i - 5) % 5;
        bones += R"(, {"name": "b)" + std::to_string(i) + R"(", "parent": "b)" +
                 std::to_string(parent) + R"(", "x": 0.3, "rotation": )" + std::to_string(i * 7) +
                 "}";
    }
    std::string slots, skin;
    for (int i = 0; i < 10; ++i) {
        std::string n = std::to_string(i);
        // Slot i sits on bone i + 5, so the ten slots cover exactly the ten leaf bones. Its
        // attachment name has to match the key written into the skin below.
        slots += std::string(i ? ", " : "") + R"({"name": "s)" + n + R"(", "bone": "b)" +
                 std::to_string(i + 5) + R"(", "attachment": "a)" + n + "\"}";
        skin += std::string(i ? ", " : "") + R"("s)" + n + R"(": {"a)" + n + R"(": {"region": "r)" +
                n + R"(", "width": 0.4, "height": 0.4}})";
    }
    // Writes the same keys for all 15 bones. The curve is pasted in as raw JSON, so a curve name
    // must bring its own quotes while an array goes in bare; only the first rotate key carries it.
    auto timelines = [](float amp, const char* curve) {
        std::string out;
        for (int i = 0; i < 15; ++i) {
            out += std::string(i ? ", " : "") + R"("b)" + std::to_string(i) +
                   R"(": {"rotate": [{"time": 0, "angle": 0, "curve": )" + curve +
                   R"(}, {"time": 0.5, "angle": )" + std::to_string(amp) +
                   R"(}, {"time": 1, "angle": 0}], "translate": [{"time": 0, "x": 0, "y": 0},
                   {"time": 1, "x": 0.1, "y": 0.2}]})";
        }
        return out;
    };
    return R"({"bones": [)" + bones + R"(], "slots": [)" + slots + R"(], "skins": {"default": {)" +
           skin + R"(}}, "animations": {"run": {"bones": {)" + timelines(30, R"("linear")") +
           R"(}}, "idle": {"bones": {)" + timelines(10, "[0.25, 0, 0.75, 1]") + "}}}}";
}

class LcgRandom : public ParticleRandom {
  public:
    float Next01() override {
        state_ = state_ * 1664525u + 1013904223u;
        // Dropping the low 8 bits leaves 24, which a float holds exactly. The largest result is
        // 16777215 / 16777216, so 1.0 is never returned.
        return static_cast<float>(state_ >> 8) / 16777216.0f;
    }

  private:
    // The fixed seed gives each new Scene the same sequence of random numbers.
    uint32_t state_ = 12345;
};

struct Scene {
    std::shared_ptr<SkeletonData> rig;
    std::vector<Skeleton> skeletons;
    std::vector<AnimationState> states;
    std::vector<SkeletonDrawItem> items;
    std::shared_ptr<ParticleEffectData> fx;
    std::vector<ParticleSystem> effects;
    std::vector<ParticleDrawItem> drops;
    LcgRandom random;

    Scene() {
        std::string error;
        rig = SkeletonData::Parse(MakeRig(), "bench_rig.json", &error);
        if (!rig) throw std::runtime_error(error);
        for (int i = 0; i < 100; ++i) {
            skeletons.emplace_back(rig);
            states.emplace_back(rig);
            // The entry is adjusted at once, before the next emplace_back can move the states.
            // Start time and speed differ per skeleton: number 50 idles from 0.5 s at speed 1.0.
            TrackEntry* e = states.back().SetAnimation(0, i % 2 ? "run" : "idle", true);
            e->trackTime = 0.01f * i;
            e->timeScale = 0.95f + 0.001f * i;
        }
        items.reserve(rig->slots.size());
        // 10 looping effects of 50 particles each: 500 live particles once warmed up.
        fx = ParticleEffectData::Parse(R"({"duration": 1, "looping": true, "rate": 100,
            "lifetime": 0.5, "spread": 360, "startSpeed": [1, 2], "gravity": [0, -9.8],
            "sizeOverLife": {"start": 1, "end": 0},
            "colorOverLife": {"start": "ffffffff", "end": "ffffff00"}, "maxParticles": 50})",
                                       "bench_fx.json");
        for (int i = 0; i < 10; ++i) {
            effects.emplace_back(fx);
            effects.back().Play();
        }
        drops.reserve(50);
        // Sixty frames cover one second, twice the particle lifetime, so emission has levelled off
        // at 100 per second x 0.5 s = 50 per effect before anything is timed.
        for (int i = 0; i < 60; ++i) Frame();
    }

    size_t Frame() {
        constexpr float dt = 1 / 60.0f;
        size_t drawn = 0;
        // The order matters: the advanced time decides the pose, the pose feeds the world
        // transforms, and the draw items are collected from those. Both item lists are shared, so
        // each size is added before the next collection.
        for (size_t i = 0; i < skeletons.size(); ++i) {
            states[i].Update(dt);
            states[i].Apply(skeletons[i]);
            skeletons[i].UpdateWorldTransform(
                Mat2D::TRS({float(i % 10), float(i / 10)}, 0, {1, 1}));
            CollectDrawItems(skeletons[i], items);
            drawn += items.size();
        }
        for (ParticleSystem& e : effects) {
            e.Update(dt, random);
            e.CollectDrawItems(drops);
            drawn += drops.size();
        }
        return drawn;
    }
};

void BM_AnimFrame(benchmark::State& st) {
    Scene scene;
    size_t drawn = 0;
    for (auto _ : st) benchmark::DoNotOptimize(drawn = scene.Frame());
    // This is the count of the last frame, not a sum over iterations.
    st.counters["quads"] = static_cast<double>(drawn);
}
BENCHMARK(BM_AnimFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
