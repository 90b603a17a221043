#pragma once
// The game's ad stack as the loading scene authors it, built in code on a test's engine: the
// bridge with the mediation wrapper and its three formats, the revenue reporter, the app-open
// controller and the analytics sender, each on its own object under one root; and the platform
// services with the fakes of FakeAds.h, current while the rig lives, drained every frame by a
// dispatcher of their own.

#include <memory>

#include "engine/core/Engine.h"
#include "game/ads/AFAdRevenue.h"
#include "game/ads/BridgeController.h"
#include "game/ads/FirebaseManager.h"
#include "game/ads/GA_AOAController.h"
#include "game/ads/ISManager.h"
#include "game/ads/IS_BannerAds.h"
#include "game/ads/IS_InterAds.h"
#include "game/ads/IS_RewardAds.h"
#include "platform/PlatformDispatcher.h"
#include "platform/PlatformServices.h"
#include "support/FakeAds.h"

namespace hw::test {

/// Platform services made of fakes (any may be removed by the test before use).
struct FakePlatform {
    FakePlatform() {
        auto m = std::make_unique<FakeAdMediation>();
        auto a = std::make_unique<FakeAppOpenAds>(services.mainThread);
        auto at = std::make_unique<FakeAttribution>();
        auto an = std::make_unique<FakeAnalytics>();
        mediation = m.get();
        appOpen = a.get();
        attribution = at.get();
        analytics = an.get();
        services.adMediation = std::move(m);
        services.appOpenAds = std::move(a);
        services.attribution = std::move(at);
        services.analytics = std::move(an);
        hw::platform::PlatformServices::SetCurrent(&services);
    }
    /// A world made inside another test's world hands the SDKs back when it goes.
    ~FakePlatform() {
        if (hw::platform::PlatformServices::current() == &services)
            hw::platform::PlatformServices::SetCurrent(previous_);
    }
    FakePlatform(const FakePlatform&) = delete;
    FakePlatform& operator=(const FakePlatform&) = delete;

    hw::platform::PlatformServices services;
    FakeAdMediation* mediation = nullptr;
    FakeAppOpenAds* appOpen = nullptr;
    FakeAttribution* attribution = nullptr;
    FakeAnalytics* analytics = nullptr;

  private:
    hw::platform::PlatformServices* previous_ = hw::platform::PlatformServices::current();
};

struct AdsRig {
    hw::GameObject* root = nullptr;
    VOLQ::BridgeController* bridge = nullptr;
    VOLQ::ISManager* isManager = nullptr;
    VOLQ::IS_InterAds* inter = nullptr;
    VOLQ::IS_RewardAds* reward = nullptr;
    VOLQ::IS_BannerAds* banner = nullptr;
    VOLQ::AFAdRevenue* revenue = nullptr;
    VOLQ::GA_AOAController* appOpen = nullptr;
    VOLQ::FirebaseManager* firebase = nullptr;

    /// Builds the stack (its components wake now and subscribe on their first frame).
    static AdsRig Build(hw::Engine& engine) {
        AdsRig r;
        r.root = &engine.CreateGameObject("Ads");
        r.root->AddComponent<hw::platform::PlatformDispatcher>();
        r.bridge = r.root->AddComponent<VOLQ::BridgeController>();
        auto child = [&](const char* name) -> hw::GameObject& {
            return engine.CreateGameObject(name, &r.root->transform());
        };
        r.isManager = child("ISManager").AddComponent<VOLQ::ISManager>();
        r.inter = child("InterAds").AddComponent<VOLQ::IS_InterAds>();
        r.reward = child("RewardAds").AddComponent<VOLQ::IS_RewardAds>();
        r.banner = child("BannerAds").AddComponent<VOLQ::IS_BannerAds>();
        r.revenue = child("AFAdRevenue").AddComponent<VOLQ::AFAdRevenue>();
        r.appOpen = child("AppOpenAds").AddComponent<VOLQ::GA_AOAController>();
        r.firebase = child("FirebaseManager").AddComponent<VOLQ::FirebaseManager>();
        r.isManager->interAdsController = r.inter->handle();
        r.isManager->rewardAdsController = r.reward->handle();
        r.isManager->bannerAdsController = r.banner->handle();
        r.bridge->isManager = r.isManager->handle();
        r.bridge->aFAdRevenue = r.revenue->handle();
        r.bridge->aOAController = r.appOpen->handle();
        r.bridge->firebaseManager = r.firebase->handle();
        return r;
    }
};

}  // namespace hw::test
