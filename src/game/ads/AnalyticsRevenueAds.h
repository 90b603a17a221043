#pragma once
// AnalyticsRevenueAds: one rich analytics event per paid ad impression, so revenue can be
// broken down by network, unit, placement and country.

#include "platform/ads/IAdMediation.h"

namespace VOLQ {

class AnalyticsRevenueAds {
  public:
    static constexpr const char* kEventName = "ad_Impression_ironsource";
    /// Sends the impression event; does nothing when no analytics SDK is in use.
    static void SendEvent(const hw::platform::ImpressionData& impression);
};

}  // namespace VOLQ
