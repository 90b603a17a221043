#pragma once
// BridgeController: the one facade for ads and the holder of the analytics sender. Callers apply
// their own pacing rules (level thresholds) and choose the placement strings; the placement of a
// request is also logged as an analytics event.
//
// This build has no ad network behind it: an interstitial request runs its callback once, before
// it returns, and a rewarded request grants the reward at once. The requests are kept in order
// so that screens and tests can see what was asked.
//
// Authored: firebaseManager.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "game/toolkit/Singleton.h"

namespace VOLQ {

class FirebaseManager;

class BridgeController : public Singleton<BridgeController> {
  public:
    hw::Handle<FirebaseManager> firebaseManager;

    /// Placements of interstitial and rewarded requests, oldest first.
    std::vector<std::string> interRequests;
    std::vector<std::string> rewardedRequests;

    /// Runs `successCallback` (when given) exactly once before returning, in every case.
    void ShowInterAds(const std::function<void()>& successCallback, const std::string& placement,
                      bool preinter);
    /// Calls `successCallback` only when the reward is earned.
    void ShowRewardedAds(const std::function<void()>& successCallback,
                         const std::string& placement);
    /// Logs through firebaseManager, or straight to the analytics log when none is linked.
    void LogEvent(const std::string& name);

};

}  // namespace VOLQ
