/*
 * Passes ad revenue from the game to the attribution SDK. Start switches on the SDK's revenue
 * module, and LogAdRevenue turns one impression into one SDK call: network, amount and currency go
 * as arguments, the rest as an ordered list of named parameters. Both look the SDK up again
 * through Attribution() on each call, so no pointer is kept between frames.
 */
#include "game/ads/AFAdRevenue.h"

#include "game/ads/AdsSdk.h"
#include "platform/ads/IAdMediation.h"
#include "platform/attribution/IAttribution.h"

namespace VOLQ {

void AFAdRevenue::Start() {
    if (hw::platform::IAttribution* af = Attribution()) af->StartAdRevenue();
}

void AFAdRevenue::LogAdRevenue(const hw::platform::ImpressionData& data) {
    hw::platform::IAttribution* af = Attribution();
    if (af == nullptr) return;
    // The order is part of what the attribution side expects.
    const hw::platform::AttributionParams params = {{"country", data.country},
                                                    {"ad_unit", data.adUnit},
                                                    {"instanceName", data.instanceName},
                                                    {"instanceId", data.instanceId},
                                                    {"placement", data.placement},
                                                    {"precision", data.precision},
                                                    {"af_quantity", "1"}};
    af->LogAdRevenue(data.adNetwork, hw::platform::MediationNetwork::IronSource,
                     data.revenue.value_or(0.0), "USD", params);
}

}  // namespace VOLQ
