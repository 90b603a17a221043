/*
 * Routes the game's ad requests to the mediation components and starts the ad and analytics
 * managers once a network is reachable. Init runs a sequence that waits frame by frame, while the
 * two full-screen requests check recording mode first, then pacing or availability, and only then
 * reach an ad component through isManager. Linked components are looked up through handles at each
 * use, so a missing one leads to a plain fallback. Pacing rests on lastShowAdTime, which
 * JustShowedAnAd sets and IntersDelayPassed compares with the game clock.
 */
#include "game/ads/BridgeController.h"

#include <spdlog/spdlog.h>

#include <vector>

#include "engine/device/INetworkReachability.h"
#include "game/ads/AFAdRevenue.h"
#include "game/ads/AdsSdk.h"
#include "game/ads/FirebaseManager.h"
#include "game/ads/GA_AOAController.h"
#include "game/ads/GameConfig.h"
#include "game/ads/ISManager.h"
#include "game/ads/IS_BannerAds.h"
#include "game/ads/IS_InterAds.h"
#include "game/ads/IS_RewardAds.h"
#include "game/data/GameManager.h"
#include "game/toolkit/Services.h"

namespace VOLQ {

BridgeController::BridgeController(const BridgeController& o)
    : Singleton<BridgeController>(o),
      makeVideoQc(o.makeVideoQc),
      preInterUI(o.preInterUI),
      isManager(o.isManager),
      firebaseManager(o.firebaseManager),
      aFAdRevenue(o.aFAdRevenue),
      aOAController(o.aOAController),
      aoaLauncher(o.aoaLauncher) {}

void BridgeController::Awake() {
    // The loading scene loaded a second time: the bridge that already serves the run stays.
    std::vector<BridgeController*> all;
    engine().FindObjectsOfType(all);
    for (BridgeController* other : all) {
        // Only a bridge that has already set kept_ counts, so one still waiting for its own Awake
        // does not make this one destroy itself.
        if (other != this && other->kept_) {
            engine().Destroy(gameObject());
            return;
        }
    }
    engine().scenes().DontDestroyOnLoad(gameObject());
    kept_ = true;
}

void BridgeController::Init() {
    if (initStarted_) return;  // one start-up per run, whoever calls again
    // Set before the sequence starts, because init can wait many frames and a second Init in that
    // time must not start another.
    initStarted_ = true;
    StartSequence(init());
}

// Without a Services::network object the wait is skipped and start-up goes on at once.
hw::Sequence BridgeController::init() {
    // No time limit: the game runs without ads until a network shows up.
    while (Services::network != nullptr &&
           Services::network->GetReachability() == hw::NetworkReachability::NotReachable)
        co_await hw::NextFrame{};
    if (GA_AOAController* aoa = aOAController.Get()) aoa->Init();
    if (ISManager* is = isManager.Get()) is->Init();
    if (FirebaseManager* fm = firebaseManager.Get()) fm->Init();
    initialized_ = true;
}

// The limit is inclusive: with a delay of 30 and the last ad closed at 100 s, a request at 129.9 s
// is refused and one at 130 s passes.
bool BridgeController::IntersDelayPassed() const {
    const float elapsed = GameClock() - lastShowAdTime;
    return elapsed >= static_cast<float>(GameConfig::IntersDelay());
}

void BridgeController::ShowInterAds(const std::function<void()>& successCallback,
                                    const std::string& placement, bool preinter) {
    (void)preinter;
    if (makeVideoQc) {
        if (successCallback) successCallback();
        return;
    }
    if (IntersDelayPassed()) {
        if (IS_InterAds* inter = InterAds(isManager)) {
            inter->ShowInterstitialAd(placement, successCallback);
            return;
        }
        // No mediation wrapper authored: nothing can show, the caller goes on.
        if (successCallback) successCallback();
        return;
    }
    // Too early: the caller continues first, then the placement is logged as an event here. The
    // other branches log nothing themselves.
    if (successCallback) successCallback();
    if (!placement.empty()) LogEvent(placement);
}

bool BridgeController::CheckInterAd() const {
    if (!IntersDelayPassed()) return false;
    IS_InterAds* inter = InterAds(isManager);
    return inter != nullptr && inter->IsLoadInterstitialAd();
}

bool BridgeController::CheckRewardAd() const {
    IS_RewardAds* reward = RewardAds(isManager);
    return reward != nullptr && reward->IsAvailable;
}

void BridgeController::ShowRewardedAds(const std::function<void()>& successCallback,
                                       const std::string& placement) {
    if (makeVideoQc) {
        if (successCallback) successCallback();
        return;
    }
    if (CheckRewardAd()) {
        // CheckRewardAd has just reached a reward component through this same link, which is why
        // Get() is used without its own check.
        isManager.Get()->ShowRewardAd(placement, successCallback);
        return;
    }
    if (GameManager* gm = GameManager::instance()) gm->NoAdsAvailable();
}

void BridgeController::ShowBannerAds(bool value) {
    IS_BannerAds* banner = BannerAds(isManager);
    if (banner == nullptr) return;
    if (value)
        banner->ShowBanner();
    else
        banner->HideBanner();
}

void BridgeController::JustShowedAnAd() {
    lastShowAdTime = GameClock();
}

void BridgeController::LogEvent(const std::string& name) {
    if (FirebaseManager* fm = firebaseManager.Get()) {
        fm->LogEvent(name);
        return;
    }
    spdlog::warn("ads: no analytics sender linked to the bridge; event '{}' dropped", name);
}

}  // namespace VOLQ
