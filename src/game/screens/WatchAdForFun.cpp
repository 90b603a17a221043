/*
 * Requests a rewarded video with a null callback, so nothing follows from watching.
 */
#include "game/screens/WatchAdForFun.h"

#include "game/ads/BridgeController.h"

void WatchAdForFun::click() {
    if (VOLQ::BridgeController* bridge = VOLQ::BridgeController::instance())
        bridge->ShowRewardedAds(nullptr, "PhaDao_RewardAd4Fun");
}
