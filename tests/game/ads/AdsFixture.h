#pragma once
// The ad stack (AdsRig) over fake SDKs on an engine whose fixed step is a quarter second, so
// game-clock times are exact: a request "at 40 s" is made after exactly 160 frames. A temporary
// data folder holds the preferences; the fake analytics SDK keeps the events sent; the app object is there for the
// "no ads" notice.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/prefs/Preferences.h"
#include "game/ads/GameConfig.h"
#include "game/data/GameManager.h"
#include "game/toolkit/Services.h"
#include "support/AdsRig.h"
#include "support/ScopedTempDir.h"

namespace ads_test {

inline constexpr float kDt = 0.25f;

struct AdsFixture : ::testing::Test {
    AdsFixture() {
        engine.MakeCurrent();
        engine.clock().SetFixedStep(true, kDt);
        prefs = std::make_unique<hw::Preferences>(tmp.path());
        Services::prefs = prefs.get();
        GameManager::dataFolder = tmp.string();
        GameManager::appVersion = "1.0.0";
        gm = engine.CreateGameObject("GameManager").AddComponent<GameManager>();
        hw::GameObject& notice = engine.CreateGameObject("noAds");
        notice.SetActive(false);
        gm->noAds2ShowUI = notice.handle();
        rig = hw::test::AdsRig::Build(engine);
        engine.Step(kDt);  // the formats subscribe on their first frame
    }
    ~AdsFixture() override {
        Services::Reset();
        GameManager::dataFolder.clear();
    }

    hw::test::FakeAdMediation& sdk() { return *platform.mediation; }
    float Now() const { return engine.clock().time(); }
    /// Steps frames until the game clock reads `t` (exact with this step).
    void RunUntil(float t) {
        while (engine.clock().time() < t) engine.Step(kDt);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Step(kDt);
    }
    /// Names of the analytics events sent so far, oldest first.
    std::vector<std::string> Events() const {
        std::vector<std::string> out;
        for (const auto& e : platform.analytics->events) out.push_back(e.name);
        return out;
    }
    bool NoticeShown() const { return gm->noAds2ShowUI.Get()->activeSelf(); }

    hw::test::ScopedTempDir tmp{"hw-ads"};
    hw::test::FakePlatform platform;
    std::unique_ptr<hw::Preferences> prefs;
    hw::Engine engine;
    GameManager* gm = nullptr;
    hw::test::AdsRig rig;
};

}  // namespace ads_test
