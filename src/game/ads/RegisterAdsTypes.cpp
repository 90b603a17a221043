#include "game/ads/RegisterAdsTypes.h"

#include "engine/data/TypeRegistry.h"
#include "game/ads/BridgeController.h"
#include "game/ads/FirebaseManager.h"

void RegisterAdsTypes(hw::TypeRegistry& r) {
    r.Component<VOLQ::FirebaseManager>("FirebaseManager");
    r.Component<VOLQ::BridgeController>("BridgeController")
        .Field("firebaseManager", &VOLQ::BridgeController::firebaseManager);
}
