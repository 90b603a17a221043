#pragma once
// The device services in use, in one place the app owns: vibration, network reachability,
// app identity, the local calendar clock and the link opener. Tests build one with their own
// implementations; the app builds the desktop set.

#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/device/AppInfo.h"
#include "engine/device/ILocalClock.h"
#include "engine/device/INetworkReachability.h"
#include "engine/device/IVibration.h"
#include "engine/device/UrlOpener.h"

namespace hw {

struct DeviceServices {
    std::unique_ptr<IVibration> vibration;
    std::unique_ptr<INetworkReachability> network;
    std::unique_ptr<ILocalClock> localClock;
    std::unique_ptr<UrlOpener> urlOpener;
    AppInfo appInfo;

    /// SDL rumble, getifaddrs, the system clock and SDL_OpenURL.
    static DeviceServices CreateDesktop(std::string_view packageIdSetting = {});
    /// Nothing touches the machine: recorded vibration and links, a fixed network answer and
    /// a fixed clock at `epochSeconds` (UTC+0). For tests and headless runs.
    static DeviceServices CreateFixed(int64_t epochSeconds = 0,
                                      std::string_view packageIdSetting = {});
};

}  // namespace hw
