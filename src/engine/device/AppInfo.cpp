/*
 * Combines the version compiled in as HW_VERSION with a package id, copying the setting so the
 * result outlives the caller's view.
 */
#include "engine/device/AppInfo.h"

#ifndef HW_VERSION
#error "HW_VERSION must be defined by the build (the CMake project version)"
#endif

namespace hw {

AppInfo AppInfo::FromBuild(std::string_view packageIdSetting) {
    AppInfo info;
    info.version = HW_VERSION;
    info.packageId =
        packageIdSetting.empty() ? std::string(kDefaultPackageId) : std::string(packageIdSetting);
    return info;
}

}  // namespace hw
