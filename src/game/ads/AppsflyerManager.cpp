/*
 * Sends one named attribution event with a single parameter, passed through a shared map that is
 * emptied and refilled on each call.
 */
#include "game/ads/AppsflyerManager.h"

#include "platform/PlatformServices.h"

namespace VOLQ {

void AppsflyerManager::LogEvent(const std::string& placement, const std::string& param) {
    eventsSend.clear();
    eventsSend[placement] = param;
    // The map is filled before this check, so it holds the latest event even when nothing is sent.
    hw::platform::PlatformServices* services = hw::platform::PlatformServices::current();
    if (services == nullptr || !services->attribution) return;
    services->attribution->SendEvent(
        placement, hw::platform::AttributionParams(eventsSend.begin(), eventsSend.end()));
}

}  // namespace VOLQ
