#pragma once
// A game scene with a SoundManager whose template source sits on a child object, a
// preference store in a temporary folder, and (when OpenAL offers one) a loopback audio
// device rendering exactly each frame's samples. Frames are 1/60 s of game time.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/AudioTestSupport.h"
#include "engine/core/Engine.h"
#include "engine/prefs/Preferences.h"
#include "game/audio/SoundManager.h"
#include "game/toolkit/Services.h"
#include "support/ScopedTempDir.h"

namespace audio_test {

inline constexpr float kFrame = 1.0f / 60.0f;
using Clip = std::shared_ptr<hw::AudioClip>;

class SoundFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        prefs = std::make_unique<hw::Preferences>(dir);
        Services::prefs = prefs.get();
        // Without a loopback device sources keep time silently; tests that measure sound skip.
        if (hw::AudioDevice::LoopbackAvailable()) {
            hw::AudioDeviceOptions options;
            options.sampleRate = hw::test::kRate;
            audio = std::make_unique<hw::AudioSystem>(options);
            if (audio->device().Mode() != hw::AudioDeviceMode::Loopback) audio.reset();
        }
        engine = std::make_unique<hw::Engine>();
        engine->clock().SetFixedStep(true, kFrame);
        if (audio) engine->AddSystem(hw::FramePhase::Render, audio.get());
    }
    void TearDown() override {
        engine.reset();
        audio.reset();
        Services::Reset();
    }

    SoundManager* MakeManager() {
        hw::GameObject& go = engine->CreateGameObject("SoundManager");
        go.SetActive(false);
        hw::GameObject& src = engine->CreateGameObject("source", &go.transform());
        auto* as = src.AddComponent<hw::AudioSource>();
        auto* sm = go.AddComponent<SoundManager>();
        sm->originAS = as->handle();
        go.SetActive(true);
        return sm;
    }

    /// Steps `n` frames; returns the rendered stereo samples.
    std::vector<float> Frames(int n) {
        std::vector<float> all;
        for (int i = 0; i < n; ++i) {
            engine->Step(kFrame);
            if (!audio) continue;
            const auto& f = audio->device().LastFrame();
            all.insert(all.end(), f.begin(), f.end());
        }
        return all;
    }

    bool HasSound() const { return audio != nullptr; }

    hw::test::ScopedTempDir tmp{"hw-sound"};
    const std::filesystem::path dir = tmp.path();
    std::unique_ptr<hw::Preferences> prefs;
    std::unique_ptr<hw::AudioSystem> audio;
    std::unique_ptr<hw::Engine> engine;
};

}  // namespace audio_test
