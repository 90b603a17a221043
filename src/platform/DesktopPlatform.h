#pragma once
// The desktop build's SDK stand-ins, put together from the platform settings. The app calls
// CreateDesktopPlatform once at start-up, makes the result current and places a
// PlatformDispatcher; destroying the result stops every worker thread.

#include <filesystem>
#include <memory>

#include "platform/PlatformServices.h"

namespace hw::platform {

/// The settings file under the assets folder.
inline constexpr const char* kPlatformSettingsFile = "config/platform.json";

/// Reads `settingsFile` and builds every desktop stand-in, keeping their files in `dataFolder`.
std::unique_ptr<PlatformServices> CreateDesktopPlatform(const std::filesystem::path& settingsFile,
                                                        const std::filesystem::path& dataFolder);

/// The analytics, remote-configuration and attribution stand-ins, from `services.settings`
/// (sections "analytics", "remoteConfig", "attribution"), completing on `services.mainThread`.
/// Analytics and attribution share one event log in `dataFolder`; an SDK with a collector
/// address gets an uploader with its outbox there. An empty `dataFolder` keeps nothing on disk
/// and sends nothing.
void InstallDesktopAnalytics(PlatformServices& services, const std::filesystem::path& dataFolder);

struct DesktopPlatformOptions {
    /// A run nobody can click (headless): full-screen ads close themselves.
    bool headless = false;
};

/// Ads: the simulated ad-mediation network and the app-open ads (settings "ads", "appOpen").
void InstallDesktopAds(PlatformServices& services, const DesktopPlatformOptions& options);

/// The in-app review stand-in (its flow always fails, so callers open the store page) and the
/// local notifications kept as a schedule file in `dataFolder` (none kept when it is empty).
void InstallDesktopEngagement(PlatformServices& services, const std::filesystem::path& dataFolder);

}  // namespace hw::platform
