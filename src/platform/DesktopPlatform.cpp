#include "platform/DesktopPlatform.h"

#include <memory>

#include "platform/PlatformServices.h"
#include "platform/ads/DesktopAdMediation.h"
#include "platform/appopen/DesktopAppOpenAds.h"

namespace hw::platform {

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

}  // namespace hw::platform
