/*
 * Drives the loading scene up to the switch to the game scene. Start either loads that scene
 * directly or waits for LoadData, which the popup calls, or Start itself when there is no popup.
 * LoadData then starts a coroutine that feeds Show with a timed fill first and the engine's load
 * progress afterwards.
 */
#include "game/startup/FakeLoad.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/ads/BridgeController.h"
#include "game/startup/PopupGDPR.h"

void FakeLoad::Start() {
    if (quickStart) {
        // Set here too, so a later LoadData call is ignored and cannot load the scene twice.
        loadStarted_ = true;
        if (VOLQ::BridgeController* bridge = VOLQ::BridgeController::instance()) bridge->Init();
        engine().scenes().LoadScene(gameSceneIndex);
        return;
    }
    if (hw::Slider* s = slider.Get()) {
        s->SetMaxValue(100);
        s->SetValue(0);
    }
    if (PopupGDPR* popup = popupGDPR.Get()) {
        popup->SetUp(*this);
    } else {
        spdlog::warn("{}: FakeLoad.popupGDPR is not set; loading without asking for consent",
                     gameObject().name());
        LoadData();
    }
}

void FakeLoad::LoadData() {
    if (loadStarted_) {
        spdlog::warn("loading: LoadData called again; the game scene is already on its way");
        return;
    }
    loadStarted_ = true;
    if (VOLQ::BridgeController* bridge = VOLQ::BridgeController::instance())
        bridge->Init();
    else
        spdlog::warn("loading: no ad bridge in the scene; the game runs without ads");
    // Show keeps the highest value so far, so the stored one must be reset before the bar can
    // start from zero.
    shown_ = 0;
    if (hw::Slider* s = slider.Get()) {
        s->SetMaxValue(100);
        s->SetValue(0);
    }
    Show(0);
    StartSequence(loadScene());
}

void FakeLoad::Show(float percent) {
    // The bar is a promise of progress: a later reading below an earlier one is not shown.
    shown_ = std::clamp(std::max(shown_, percent), 0.0f, 100.0f);
    if (hw::Slider* s = slider.Get()) s->SetValue(shown_);
    // Rounded down, so 99.9 still reads "99%" and "100%" appears only at the full value.
    if (hw::Text* t = percentText.Get())
        t->SetText(std::to_string(static_cast<int>(std::floor(shown_))) + "%");
}

hw::Sequence FakeLoad::loadScene() {
    float percent = 0;
    while (percent < firstStop) {
        percent += fillSpeed * engine().clock().deltaTime();
        Show(percent);
        co_await hw::NextFrame{};
    }
    // The fill takes 50 / 20 = 2.5 s, which leaves 5.5 - 2.5 = 3 s to stand still.
    co_await hw::WaitSeconds(holdUntil - firstStop / fillSpeed);
    auto op = engine().scenes().LoadSceneAsync(gameSceneIndex);
    if (!op) {
        spdlog::error("loading: scene {} is not registered; staying on the loading scene",
                      gameSceneIndex);
        co_return;
    }
    while (!op->isDone) {
        // A progress of 0.5 gives 55 + 25 = 80, and 0.9 gives 100; Show clamps anything above
        // that.
        Show(loadFrom + 50 * op->progress);
        co_await hw::NextFrame{};
    }
}
