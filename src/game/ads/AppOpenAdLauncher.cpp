/*
 * Brings up app-open ads through the shared AppOpenAdManager: Init starts the SDK, its completion
 * is moved to the next frame, and OnInitialized loads the first ad and subscribes to app-state
 * changes, which OnDestroy undoes.
 */
#include "game/ads/AppOpenAdLauncher.h"

#include "game/ads/AppOpenAdManager.h"
#include "platform/appopen/IAppOpenAds.h"

namespace VOLQ {

using hw::platform::AppState;
using hw::platform::IAppOpenAds;

void AppOpenAdLauncher::Init() {
    IAppOpenAds* sdk = AppOpenAds();
    if (sdk == nullptr) return;
    auto self = handle();
    sdk->Initialize([sdk, self] {
        sdk->RunOnNextFrame([self] {
            if (AppOpenAdLauncher* l = self.Get()) l->OnInitialized();
        });
    });
}

void AppOpenAdLauncher::OnInitialized() {
    AppOpenAdManager::Instance().LoadAOA();
    IAppOpenAds* sdk = AppOpenAds();
    // A non-empty record means an earlier Init already subscribed; a second handler would ask for
    // the ad twice on one return to the foreground.
    if (sdk == nullptr || !subscriptions_.empty()) return;
    subscriptions_.Add(sdk, sdk->appStateChanged, [](AppState state) {
        if (state == AppState::Foreground) AppOpenAdManager::Instance().ShowAdIfAvailable();
    });
}

void AppOpenAdLauncher::OnDestroy() {
    subscriptions_.Release(AppOpenAds());
}

}  // namespace VOLQ
