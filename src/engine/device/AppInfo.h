#pragma once
// Identity of the running app: the version string (the build's project version) and the
// package identifier (from the product settings; the store link and review prompt use it).

#include <string>
#include <string_view>

namespace hw {

struct AppInfo {
    static constexpr const char* kDefaultPackageId = "com.homeward.game";

    std::string version;
    std::string packageId;

    /// This build's version; `packageIdSetting` when non-empty, else the default package id.
    static AppInfo FromBuild(std::string_view packageIdSetting = {});
};

}  // namespace hw
