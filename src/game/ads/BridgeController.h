#pragma once
// BridgeController: the one facade through which game code asks for ads (interstitials with
// time pacing, rewarded videos with a success callback, the banner) and the holder of the
// analytics sender. It also starts the whole ads-and-analytics stack once, as soon as the
// device has a network.
//
// It lives in the loading scene and survives into the game scene (it marks its object to
// survive scene changes when created; a second bridge, from the loading scene loaded again,
// destroys its own object and the first one keeps serving).
//
// Pacing: an interstitial is handed to the mediation only when at least
// GameConfig::IntersDelay() seconds of game clock have passed since `lastShowAdTime` (the close
// of the last interstitial or rewarded video, or JustShowedAnAd); it starts at 0, so nothing
// shows in the first IntersDelay seconds of a run. App-open ads neither wait for it nor restart
// it.
//
// Callbacks: ShowInterAds runs its callback exactly once before it returns, in every case (shown,
// not ready, too early, recording mode). ShowRewardedAds runs its callback later, once, only
// when the reward is earned (at once in recording mode); when no video is ready it shows the
// "no ads" notice (GameManager::NoAdsAvailable) and drops the callback. Callers whose callback
// touches a scene object guard it with a handle: the bridge outlives the game scene.
//
// Recording mode (`makeVideoQc`): no ad is ever shown, every request succeeds at once, no banner
// is loaded.
//
// Authored: makeVideoQc, preInterUI, isManager, firebaseManager, aFAdRevenue, aOAController,
// aoaLauncher.

#include <functional>
#include <string>

#include "engine/core/Handle.h"
#include "engine/core/Sequence.h"
#include "game/toolkit/Singleton.h"

namespace VOLQ {

class AFAdRevenue;
class AppOpenAdLauncher;
class FirebaseManager;
class GA_AOAController;
class ISManager;
class PreInterUI;

class BridgeController : public Singleton<BridgeController> {
  public:
    bool makeVideoQc = false;
    hw::Handle<PreInterUI> preInterUI;
    hw::Handle<ISManager> isManager;
    hw::Handle<FirebaseManager> firebaseManager;
    hw::Handle<AFAdRevenue> aFAdRevenue;
    hw::Handle<GA_AOAController> aOAController;
    /// Held for completeness; the bridge never starts it.
    hw::Handle<AppOpenAdLauncher> aoaLauncher;
    /// Game clock (seconds) when the last full-screen ad closed: the pacing reference.
    float lastShowAdTime = 0;

    BridgeController() = default;
    /// A copy carries the authored links only; start-up state belongs to the original.
    BridgeController(const BridgeController& o);

    void Awake() override;

    /// Starts the start-up sequence: once a network is found, app-open ads, the mediation and
    /// the analytics sender are initialised, in that order. Later calls do nothing.
    void Init();
    /// True once the start-up sequence initialised everything.
    bool initialized() const { return initialized_; }

    /// `preinter` has no effect (every caller passes false).
    void ShowInterAds(const std::function<void()>& successCallback, const std::string& placement,
                      bool preinter = false);
    void ShowRewardedAds(const std::function<void()>& successCallback,
                         const std::string& placement);
    /// The pacing delay has passed and an interstitial is loaded.
    bool CheckInterAd() const;
    /// The mediation's last rewarded-availability report.
    bool CheckRewardAd() const;
    /// True: show the banner; false: hide it. The banner shows itself once loaded.
    void ShowBannerAds(bool value);
    /// Restarts the pacing delay now.
    void JustShowedAnAd();

    /// Sends an analytics event through `firebaseManager` (logged and dropped without one).
    void LogEvent(const std::string& name);

  private:
    hw::Sequence init();
    bool IntersDelayPassed() const;

    bool kept_ = false;  // the bridge serving this run
    bool initStarted_ = false;
    bool initialized_ = false;
};

}  // namespace VOLQ
