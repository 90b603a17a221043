#pragma once
// Building the desktop stand-ins into a PlatformServices. The app fills `settings` from the
// platform settings file first, then installs each family of services; a test or a tool that
// wants none of a family simply does not install it (its fields stay null and the game behaves
// as if that SDK never initialised).

namespace hw::platform {

struct PlatformServices;

struct DesktopPlatformOptions {
    /// A run nobody can click (headless): full-screen ads close themselves.
    bool headless = false;
};

/// Ads: the simulated ad-mediation network and the app-open ads (settings "ads", "appOpen").
void InstallDesktopAds(PlatformServices& services, const DesktopPlatformOptions& options);

}  // namespace hw::platform
