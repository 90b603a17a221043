/*
 * Looks up the ad SDKs, the product settings and the game clock at the moment of the call, giving
 * null, empty settings or 0 when their owner does not exist, and undoes recorded event
 * subscriptions.
 */
#include "game/ads/AdsSdk.h"

#include "engine/core/Engine.h"
#include "platform/PlatformServices.h"

namespace VOLQ {

using hw::platform::PlatformServices;

hw::platform::IAdMediation* AdMediation() {
    PlatformServices* s = PlatformServices::current();
    return s != nullptr ? s->adMediation.get() : nullptr;
}

hw::platform::IAppOpenAds* AppOpenAds() {
    PlatformServices* s = PlatformServices::current();
    return s != nullptr ? s->appOpenAds.get() : nullptr;
}

hw::platform::IAttribution* Attribution() {
    PlatformServices* s = PlatformServices::current();
    return s != nullptr ? s->attribution.get() : nullptr;
}

const hw::platform::PlatformSettings& ProductSettings() {
    // Static because the function returns a reference: the empty settings must outlive the call.
    static const hw::platform::PlatformSettings none;
    PlatformServices* s = PlatformServices::current();
    return s != nullptr ? s->settings : none;
}

float GameClock() {
    hw::Engine* e = hw::Engine::CurrentOrNull();
    return e != nullptr ? e->clock().time() : 0.0f;
}

void SdkSubscriptions::Release(const void* sdkInUse) {
    // The undo closures hold references to the SDK's events, so they may run only while that same
    // SDK object is in use; comparing pointers decides this without touching the old object.
    if (sdkInUse != nullptr && sdkInUse == sdk_)
        for (auto& undo : undo_) undo();
    undo_.clear();
    sdk_ = nullptr;
}

}  // namespace VOLQ
