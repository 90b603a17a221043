#pragma once
// An engine on a fixed step of 1/64 s (exact in binary, so 0.5 s is exactly 32 frames) with a
// tween system installed as the toolkit's tween service.

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/tween/TweenSystem.h"
#include "game/toolkit/Services.h"

namespace toolkit_test {

inline constexpr float kStep = 1.0f / 64.0f;

struct AnimFixture : ::testing::Test {
    AnimFixture() {
        engine.MakeCurrent();
        engine.clock().SetFixedStep(true, kStep);
        engine.AddSystem(hw::FramePhase::Animation, &tweens);
        Services::tweens = &tweens;
        // One frame first, so that things shown by a test happen after a real frame (a wait
        // counts the frame it starts in, as it does in the game).
        engine.Step(kStep);
    }
    ~AnimFixture() override { Services::Reset(); }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Step(kStep);
    }
    /// An inactive object, so components can be configured before it is shown.
    hw::GameObject& Hidden(const char* name, hw::Transform* parent = nullptr) {
        hw::GameObject& go = engine.CreateGameObject(name, parent);
        go.SetActive(false);
        return go;
    }

    hw::Engine engine;
    hw::TweenSystem tweens{engine.clock()};
};

}  // namespace toolkit_test
