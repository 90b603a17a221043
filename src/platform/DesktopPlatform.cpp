/*
 * Builds the desktop services from a settings file and a data folder. CreateDesktopPlatform loads
 * the settings first, because the install functions read them from the same PlatformServices, then
 * adds analytics, attribution, remote configuration, review and notifications. It leaves both ad
 * services null; InstallDesktopAds fills them in a separate call, which also carries the headless
 * option.
 */
#include "platform/DesktopPlatform.h"

#include <spdlog/spdlog.h>

#include "platform/analytics/DesktopAnalytics.h"
#include "platform/analytics/DesktopRemoteConfig.h"
#include "platform/analytics/EventLog.h"
#include "platform/analytics/EventUploader.h"
#include "platform/attribution/DesktopAttribution.h"
#include "platform/ads/DesktopAdMediation.h"
#include "platform/appopen/DesktopAppOpenAds.h"
#include "platform/notifications/DesktopNotifications.h"
#include "platform/review/DesktopReviewService.h"

namespace hw::platform {

namespace {

// Null means no upload: it takes both a collector address in `section` and a data folder for the
// outbox. Section "analytics" gets the folder "analytics-outbox", so the outboxes of the two SDKs
// stay apart.
std::unique_ptr<EventUploader> UploaderFor(const PlatformSettings& settings, const char* section,
                                           const std::filesystem::path& dataFolder) {
    CollectorSettings collector = CollectorSettings::Read(settings, section);
    if (collector.url.empty() || dataFolder.empty()) return nullptr;
    // The address may carry credentials: only the section is named.
    spdlog::info("{}: events also go to the configured collector", section);
    return std::make_unique<EventUploader>(
        std::move(collector), dataFolder / (std::string(section) + "-outbox"), section);
}

}  // namespace

std::unique_ptr<PlatformServices> CreateDesktopPlatform(const std::filesystem::path& settingsFile,
                                                        const std::filesystem::path& dataFolder) {
    auto services = std::make_unique<PlatformServices>();
    services->settings = PlatformSettings::FromFile(settingsFile);
    InstallDesktopAnalytics(*services, dataFolder);
    InstallDesktopEngagement(*services, dataFolder);
    // The ad-mediation and app-open stand-ins are installed beside these.
    return services;
}

void InstallDesktopAnalytics(PlatformServices& services, const std::filesystem::path& dataFolder) {
    const PlatformSettings& settings = services.settings;
    int64_t logMax = settings.Int("analytics.logMaxBytes", EventLog::kDefaultMaxBytes);
    // A negative value would become a huge limit in the unsigned cast below, so it is turned away
    // here. A setting of 512 is also too small and gives the default.
    if (logMax < 1024 || logMax > (int64_t{1} << 36)) {
        spdlog::warn("{}: analytics.logMaxBytes: expected a whole number from 1024 to {}; using "
                     "the default",
                     settings.source(), int64_t{1} << 36);
        logMax = EventLog::kDefaultMaxBytes;
    }
    // An empty folder must stay an empty path: joined with the file name it would name a file in
    // the working directory. The log is a shared pointer because attribution is given the same
    // one.
    auto log = std::make_shared<EventLog>(
        dataFolder.empty() ? std::filesystem::path{} : dataFolder / EventLog::kFileName,
        static_cast<uint64_t>(logMax));

    services.analytics = std::make_unique<DesktopAnalytics>(
        services.mainThread, log, UploaderFor(settings, "analytics", dataFolder));
    services.attribution =
        std::make_unique<DesktopAttribution>(log, UploaderFor(settings, "attribution", dataFolder));
    services.remoteConfig = std::make_unique<DesktopRemoteConfig>(
        services.mainThread, RemoteConfigSettings::Read(settings),
        dataFolder.empty() ? std::filesystem::path{} : dataFolder / DesktopRemoteConfig::kStateFile);
}

// Needs `services.settings` loaded beforehand; calling it again replaces both ad services.
void InstallDesktopAds(PlatformServices& services, const DesktopPlatformOptions& options) {
    DesktopAdsOptions ads;
    ads.headless = options.headless;
    services.adMediation =
        std::make_unique<DesktopAdMediation>(services.settings, services.mainThread, ads);
    DesktopAppOpenOptions appOpen;
    appOpen.headless = options.headless;
    services.appOpenAds =
        std::make_unique<DesktopAppOpenAds>(services.settings, services.mainThread, appOpen);
}

void InstallDesktopEngagement(PlatformServices& services, const std::filesystem::path& dataFolder) {
    services.review = std::make_unique<DesktopReviewService>(services.mainThread);
    services.notifications = std::make_unique<DesktopNotifications>(dataFolder);
}

}  // namespace hw::platform
