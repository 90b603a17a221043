#include "game/ads/BridgeController.h"

#include "game/ads/FirebaseManager.h"

namespace VOLQ {

void BridgeController::ShowInterAds(const std::function<void()>& successCallback,
                                    const std::string& placement, bool preinter) {
    (void)preinter;  // the notice before an interstitial only matters once ads are shown
    interRequests.push_back(placement);
    if (successCallback) successCallback();
    if (!placement.empty()) LogEvent(placement);
}

void BridgeController::ShowRewardedAds(const std::function<void()>& successCallback,
                                       const std::string& placement) {
    rewardedRequests.push_back(placement);
    if (!placement.empty()) LogEvent(placement);
    if (successCallback) successCallback();
}

void BridgeController::LogEvent(const std::string& name) {
    if (FirebaseManager* fm = firebaseManager.Get()) {
        fm->LogEvent(name);
        return;
    }
    FirebaseManager::Append(name);
}


}  // namespace VOLQ
