#pragma once
// What the ad components share: the SDKs in use (PlatformServices::current(); any may be null,
// and then the components behave as if that SDK never initialised), the game clock, and a
// record of the SDK events a component subscribed to, undone when the component goes away so
// an event that arrives after its screen or component is gone reaches nobody.

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/SdkEvent.h"

namespace hw::platform {
class IAdMediation;
class IAppOpenAds;
class IAttribution;
class PlatformSettings;
}  // namespace hw::platform

namespace VOLQ {

hw::platform::IAdMediation* AdMediation();
hw::platform::IAppOpenAds* AppOpenAds();
hw::platform::IAttribution* Attribution();
/// The product settings (empty ones without platform services: every reader's default).
const hw::platform::PlatformSettings& ProductSettings();
/// Seconds of game clock since launch (0 without an engine).
float GameClock();

class SdkSubscriptions {
  public:
    SdkSubscriptions() = default;
    /// A copy of a component subscribes for itself: subscriptions are never copied.
    SdkSubscriptions(const SdkSubscriptions&) {}
    SdkSubscriptions& operator=(const SdkSubscriptions&) = delete;

    /// Subscribes `handler` to `event` of the SDK object `sdk`.
    template <class... Args, class F>
    void Add(const void* sdk, hw::platform::SdkEvent<Args...>& event, F&& handler) {
        if (sdk_ != nullptr && sdk_ != sdk) Forget();
        sdk_ = sdk;
        const hw::platform::SubscriptionId id = event.Subscribe(std::forward<F>(handler));
        undo_.push_back([&event, id] { event.Unsubscribe(id); });
    }
    /// Undoes every subscription while `sdkInUse` is still the SDK they were made on (a
    /// replaced or destroyed SDK took its events with it: they are only forgotten).
    void Release(const void* sdkInUse);
    bool empty() const { return undo_.empty(); }
    const void* sdk() const { return sdk_; }

  private:
    void Forget() { undo_.clear(); }
    const void* sdk_ = nullptr;
    std::vector<std::function<void()>> undo_;
};

}  // namespace VOLQ
