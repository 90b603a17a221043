/*
 * Assembles two interchangeable sets of device services: one backed by SDL and the system, one
 * that records requests and gives preset answers. Both factories fill each member, take the app
 * identity from AppInfo::FromBuild and hand ownership to the caller by moving the struct out.
 */
#include "engine/device/DeviceServices.h"

#include "engine/device/FixedLocalClock.h"
#include "engine/device/RecordingUrlOpener.h"
#include "engine/device/RecordingVibration.h"
#include "engine/device/SdlUrlOpener.h"
#include "engine/device/SdlVibration.h"
#include "engine/device/SystemLocalClock.h"
#include "engine/device/SystemNetworkReachability.h"

namespace hw {

DeviceServices DeviceServices::CreateDesktop(std::string_view packageIdSetting) {
    DeviceServices d;
    d.vibration = std::make_unique<SdlVibration>();
    d.network = std::make_unique<SystemNetworkReachability>();
    d.localClock = std::make_unique<SystemLocalClock>();
    d.urlOpener = std::make_unique<SdlUrlOpener>();
    d.appInfo = AppInfo::FromBuild(packageIdSetting);
    return d;
}

DeviceServices DeviceServices::CreateFixed(int64_t epochSeconds,
                                           std::string_view packageIdSetting) {
    DeviceServices d;
    d.vibration = std::make_unique<RecordingVibration>();
    // Default-constructed, so it answers ReachableViaLocalArea until Set is called on it.
    d.network = std::make_unique<FixedNetworkReachability>();
    d.localClock = std::make_unique<FixedLocalClock>(epochSeconds);
    d.urlOpener = std::make_unique<RecordingUrlOpener>();
    d.appInfo = AppInfo::FromBuild(packageIdSetting);
    return d;
}

}  // namespace hw
