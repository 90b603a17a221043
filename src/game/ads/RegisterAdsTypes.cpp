/*
 * Registers the ad components with the engine's type registry under string names, along with the
 * members that are set from data.
 */
#include "game/ads/RegisterAdsTypes.h"

#include "engine/data/TypeRegistry.h"
#include "game/ads/AFAdRevenue.h"
#include "game/ads/AppOpenAdLauncher.h"
#include "game/ads/BridgeController.h"
#include "game/ads/FirebaseManager.h"
#include "game/ads/GA_AOAController.h"
#include "game/ads/ISManager.h"
#include "game/ads/IS_BannerAds.h"
#include "game/ads/IS_InterAds.h"
#include "game/ads/IS_RewardAds.h"
#include "game/ads/PreInterUI.h"
#include "platform/PlatformDispatcher.h"

// The strings are separate from the C++ names they match: a member can be renamed freely, but
// changing its string cuts off data that uses the old one.
void RegisterAdsTypes(hw::TypeRegistry& r) {
    using namespace VOLQ;
    // The stand-ins' per-frame delivery of SDK events (placed on an object that survives
    // scene changes).
    r.Component<hw::platform::PlatformDispatcher>("PlatformDispatcher");
    r.Component<FirebaseManager>("FirebaseManager");
    r.Component<IS_InterAds>("IS_InterAds");
    r.Component<IS_RewardAds>("IS_RewardAds");
    r.Component<IS_BannerAds>("IS_BannerAds");
    r.Component<AFAdRevenue>("AFAdRevenue");
    // The three controller fields are handles to the format components registered above.
    r.Component<ISManager>("ISManager")
        .Field("appKey", &ISManager::appKey)
        .Field("bannerAdsController", &ISManager::bannerAdsController)
        .Field("interAdsController", &ISManager::interAdsController)
        .Field("rewardAdsController", &ISManager::rewardAdsController);
    // Listed without fields because its public members, such as adId and isLoading, are run state
    // that starts from the in-class defaults.
    r.Component<GA_AOAController>("GA_AOAController");
    r.Component<AppOpenAdLauncher>("AppOpenAdLauncher");
    r.Component<PreInterUI>("PreInterUI").Field("duration", &PreInterUI::duration);
    // Setting makeVideoQc here reaches the banner code through BridgeController::instance() and
    // keeps banners off.
    r.Component<BridgeController>("BridgeController")
        .Field("makeVideoQc", &BridgeController::makeVideoQc)
        .Field("preInterUI", &BridgeController::preInterUI)
        .Field("isManager", &BridgeController::isManager)
        .Field("firebaseManager", &BridgeController::firebaseManager)
        .Field("aFAdRevenue", &BridgeController::aFAdRevenue)
        .Field("aOAController", &BridgeController::aOAController)
        .Field("aoaLauncher", &BridgeController::aoaLauncher);
}
