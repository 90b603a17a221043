#pragma once
// The system's wall clock and time zone.

#include "engine/device/ILocalClock.h"

namespace hw {

class SystemLocalClock : public ILocalClock {
  public:
    LocalDateTime Now() const override;
};

}  // namespace hw
