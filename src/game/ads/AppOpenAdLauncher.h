#pragma once
// AppOpenAdLauncher: starts AppOpenAdManager (the second app-open implementation): initialises
// the SDK, loads the first ad, and on every return to the foreground shows the loaded ad (no
// minimum time). Nothing in the game calls Init; the bridge only holds a link to it.

#include "game/ads/AdsSdk.h"
#include "game/toolkit/Singleton.h"

namespace hw::platform {
enum class AppState;
}

namespace VOLQ {

class AppOpenAdLauncher : public Singleton<AppOpenAdLauncher> {
  public:
    AppOpenAdLauncher() = default;
    AppOpenAdLauncher(const AppOpenAdLauncher& o) : Singleton<AppOpenAdLauncher>(o) {}

    void Init();
    void OnDestroy() override;

  private:
    void OnInitialized();
    SdkSubscriptions subscriptions_;
};

}  // namespace VOLQ
