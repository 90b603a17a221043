// Presentation hot paths: a sound effect on a warm source pool (no heap use once the pool has
// grown), and a screen of 200 UIAppear elements animating at once (scale and move tweens on
// unscaled time plus an opacity fade per element). A global operator new counts allocations.

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <new>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/prefs/Preferences.h"
#include "engine/tween/TweenSystem.h"
#include "engine/ui/CanvasGroup.h"
#include "game/audio/SoundManager.h"
#include "game/toolkit/Services.h"
#include "game/toolkit/UIAppear.h"

#include "AllocationCounter.h"
#include "support/ScopedTempDir.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;

/// A preference store in a temporary folder, removed afterwards.
struct TempPrefs {
    TempPrefs() {
        prefs = std::make_unique<hw::Preferences>(dir.path());
        Services::prefs = prefs.get();
    }
    ~TempPrefs() {
        Services::prefs = nullptr;
        prefs.reset();
    }
    hw::test::ScopedTempDir dir{"hw-bench-toolkit"};
    std::unique_ptr<hw::Preferences> prefs;
};

// PlaySfx on a warm pool with the headless loopback device. Each call is followed by Stop,
// so the same pooled source is idle again for the next call (steady state of a pool that has
// reached its peak size).
void BM_PlaySfxWarmPool(benchmark::State& state) {
    TempPrefs prefs;
    hw::AudioSystem audio;
    hw::Engine engine;
    engine.clock().SetFixedStep(true, kDt);
    engine.AddSystem(hw::FramePhase::Render, &audio);
    hw::GameObject& go = engine.CreateGameObject("SoundManager");
    go.SetActive(false);
    hw::GameObject& src = engine.CreateGameObject("source", &go.transform());
    auto* sm = go.AddComponent<SoundManager>();
    sm->originAS = src.AddComponent<hw::AudioSource>()->handle();
    go.SetActive(true);
    auto clip = hw::AudioClip::FromSamples("blip", 48000, 1, std::vector<float>(4800, 0.2f));
    // Warm up: the clip's buffer is uploaded and an OpenAL source exists.
    for (int i = 0; i < 4; ++i) {
        sm->PlaySfx(clip)->Stop();
        engine.Step(kDt);
    }
    uint64_t before = gAllocations.load();
    for (auto _ : state) {
        hw::AudioSource* s = sm->PlaySfx(clip);
        benchmark::DoNotOptimize(s);
        s->Stop();
    }
    state.counters["allocs_per_call"] =
        benchmark::Counter(double(gAllocations.load() - before) / double(state.iterations()));
    state.counters["pool"] = double(sm->asPool.size());
    state.SetLabel(audio.device().Mode() == hw::AudioDeviceMode::Loopback ? "loopback"
                                                                          : "no device");
}
BENCHMARK(BM_PlaySfxWarmPool);

// One frame with 200 elements in their appear animation (long duration, so every frame of the
// run is mid-animation): 200 sequences fading, 400 tweens advancing.
void BM_UIAppear200(benchmark::State& state) {
    hw::Engine engine;
    engine.clock().SetFixedStep(true, kDt);
    hw::TweenSystem tweens(engine.clock());
    engine.AddSystem(hw::FramePhase::Animation, &tweens);
    Services::tweens = &tweens;
    hw::GameObject& screen = engine.CreateGameObject("screen");
    screen.SetActive(false);
    for (int i = 0; i < 200; ++i) {
        hw::GameObject& e = engine.CreateGameObject("element", &screen.transform());
        e.transform().SetLocalPosition({float(i % 10) * 100, float(i / 10) * 80, 0});
        auto* ui = e.AddComponent<UIAppear>();
        ui->duration = 1e6f;
        ui->fading = true;
        AppearAnim scale;
        scale.startValue = {0, 0, 1};
        scale.ease = hw::Ease::OutBack;
        AppearAnim move;
        move.appearType = EAppearType::move;
        move.startValue = {0, -300, 0};
        move.ease = hw::Ease::OutQuad;
        ui->anims = {scale, move};
    }
    screen.SetActive(true);
    engine.Step(kDt);
    uint64_t before = gAllocations.load();
    for (auto _ : state) engine.Step(kDt);
    state.counters["allocs_per_frame"] =
        benchmark::Counter(double(gAllocations.load() - before) / double(state.iterations()));
    state.counters["tweens"] = double(tweens.activeCount());
    Services::tweens = nullptr;
}
BENCHMARK(BM_UIAppear200)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
