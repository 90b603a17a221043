#pragma once
// AFAdRevenue: reports the revenue of every paid impression to the attribution SDK. Starts the
// SDK's ad-revenue module on its first frame; without an attribution SDK it does nothing.

#include "engine/core/Component.h"

namespace hw::platform {
struct ImpressionData;
}

namespace VOLQ {

class AFAdRevenue : public hw::ComponentT<AFAdRevenue> {
  public:
    void Start() override;
    /// Revenue 0 when the impression carries none; currency USD.
    void LogAdRevenue(const hw::platform::ImpressionData& data);
};

}  // namespace VOLQ
