/*
 * Turns one ad impression into one analytics event with eight named parameters, sent straight to
 * the analytics SDK in use.
 */
#include "game/ads/AnalyticsRevenueAds.h"

#include "platform/PlatformServices.h"

namespace VOLQ {

void AnalyticsRevenueAds::SendEvent(const hw::platform::ImpressionData& impression) {
    hw::platform::PlatformServices* services = hw::platform::PlatformServices::current();
    // Both checks are needed: the services can exist while their analytics pointer is empty.
    if (services == nullptr || !services->analytics) return;
    // The parameter order is part of what the dashboards expect.
    services->analytics->LogEvent(
        kEventName, {{"ad_platform", std::string("iron_source")},
                     {"ad_source", impression.adNetwork},
                     {"ad_unit_name", impression.adUnit},
                     {"currency", std::string("USD")},
                     {"value", impression.revenue.value_or(0.0)},
                     {"placement", impression.placement},
                     {"country_code", impression.country},
                     {"ad_format", impression.instanceName}});
}

}  // namespace VOLQ
