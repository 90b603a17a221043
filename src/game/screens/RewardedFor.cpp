/*
 * Wraps the reward in a check of the owner, then hands it to the ad bridge.
 */
#include "game/screens/RewardedFor.h"

#include <spdlog/spdlog.h>

#include "engine/core/Component.h"
#include "game/ads/BridgeController.h"

void ShowRewardedFor(const hw::Component& owner, std::function<void()> earned,
                     const std::string& placement) {
    VOLQ::BridgeController* bridge = VOLQ::BridgeController::instance();
    if (bridge == nullptr) {
        spdlog::warn("no ad bridge; '{}' not granted", placement);
        return;
    }
    // A handle does not keep the owner alive; it yields null once the owner is gone, and the
    // reward is dropped.
    hw::Handle<hw::Component> self = owner.handle();
    bridge->ShowRewardedAds(
        [self, earned = std::move(earned)] {
            if (self.Get() != nullptr && earned) earned();
        },
        placement);
}
