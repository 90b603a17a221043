/*
 * Stands in for the ad mediation, app-open, attribution and analytics services, with no network or
 * thread behind them. A call from the game is counted or stored in public fields, and questions
 * are answered from flags the test sets. Nothing comes back from an ad request by itself: the test
 * raises the mediation events or completes a stored load, and the game's handlers then run inside
 * that call. Work given to RunOnNextFrame is the exception, since it waits in the main-thread
 * queue until that is drained. The two journal pointers may share one vector, which then shows the
 * order in which both ad services were started.
 */
#pragma once
// Fakes of the two ad SDKs for the game's ad components: they answer as the test says and
// record what they were asked. Events are raised by the test itself (Raise...), which is how the
// real stand-ins deliver them: on the main thread, between the game's own calls.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/MainThreadQueue.h"
#include "platform/ads/IAdMediation.h"
#include "platform/analytics/IAnalytics.h"
#include "platform/appopen/IAppOpenAds.h"
#include "platform/attribution/IAttribution.h"

namespace hw::test {

class FakeAdMediation : public hw::platform::IAdMediation {
  public:
    // The same object that events() hands to the game, so an event raised here reaches the game's
    // subscribers.
    hw::platform::AdMediationEvents ev;
    // What the SDK answers.
    bool interstitialReady = false;
    // Setting this directly changes the answer but tells no listener; MakeRewardedAvailable does
    // both.
    bool rewardedAvailable = false;
    // What it was asked.
    std::optional<bool> consent;
    std::string appKey;
    std::vector<hw::platform::AdUnit> units;
    int inits = 0, validations = 0, interstitialLoads = 0, bannerLoads = 0, bannerDisplays = 0,
        bannerHides = 0;
    // Empty until the setter is called, which lets a test tell "never asked" from "asked with
    // false".
    std::optional<bool> trackNetwork, clientSideCallbacks, adaptersDebug;
    hw::platform::BannerSize bannerSize;
    std::optional<hw::platform::BannerPosition> bannerPosition;
    std::vector<std::string> shownInterstitials, shownRewarded;
    /// When set, Init appends "mediation" (to check the order of SDK start-ups).
    std::vector<std::string>* journal = nullptr;

    hw::platform::AdMediationEvents& events() override { return ev; }
    void SetConsent(bool c) override { consent = c; }
    // A repeated Init replaces the key and units but still adds to the count, so a double start-up
    // shows in inits.
    void Init(const std::string& key, const std::vector<hw::platform::AdUnit>& u) override {
        ++inits;
        if (journal != nullptr) journal->push_back("mediation");
        appKey = key;
        units = u;
    }
    void ShouldTrackNetworkState(bool on) override { trackNetwork = on; }
    void SetClientSideCallbacks(bool on) override { clientSideCallbacks = on; }
    void SetAdaptersDebug(bool on) override { adaptersDebug = on; }
    void ValidateIntegration() override { ++validations; }
    void LoadInterstitial() override { ++interstitialLoads; }
    bool IsInterstitialReady() const override { return interstitialReady; }
    void ShowInterstitial(const std::string& placement) override {
        shownInterstitials.push_back(placement);
        // Showing uses up the loaded ad. LoadInterstitial only counts, so the test must set the
        // flag again before a second show. No opened or closed event is raised here.
        interstitialReady = false;
    }
    bool IsRewardedVideoAvailable() const override { return rewardedAvailable; }
    // Unlike the interstitial, availability stays as it was; the test plays the video itself with
    // WatchRewarded.
    void ShowRewardedVideo(const std::string& placement) override {
        shownRewarded.push_back(placement);
    }
    void LoadBanner(hw::platform::BannerSize size, hw::platform::BannerPosition pos) override {
        ++bannerLoads;
        bannerSize = size;
        bannerPosition = pos;
    }
    void DisplayBanner() override { ++bannerDisplays; }
    void HideBanner() override { ++bannerHides; }

    // A whole rewarded video as the SDK reports it: opened, then (when watched to the end)
    // rewarded, then closed.
    void WatchRewarded(bool toTheEnd) {
        // Does not check that a video was available or shown. The reward comes before the close,
        // so a handler of the close event already knows whether it was earned; with false, only
        // opened and closed are raised.
        ev.onRewardedVideoAdOpened.Raise();
        if (toTheEnd) ev.onRewardedVideoAdRewarded.Raise({"p", "Reward", 1});
        ev.onRewardedVideoAdClosed.Raise();
    }
    void MakeRewardedAvailable(bool on) {
        // Set before the event, so a listener that asks IsRewardedVideoAvailable from its handler
        // gets the new value.
        rewardedAvailable = on;
        ev.onRewardedVideoAvailabilityChanged.Raise(on);
    }
};

class FakeAppOpenAd : public hw::platform::IAppOpenAd {
  public:
    int shows = 0;
    bool destroyed = false;
    void Show() override { ++shows; }
    void Destroy() override { destroyed = true; }
};

// Keeps completions instead of calling them, so a test can look at the state while a start-up or
// load is still pending.
class FakeAppOpenAds : public hw::platform::IAppOpenAds {
  public:
    explicit FakeAppOpenAds(hw::platform::MainThreadQueue& queue) : queue_(queue) {}

    struct LoadRequest {
        std::string unitId;
        LoadComplete done;
    };
    int initializations = 0;
    bool pauseOnBackground = false;
    // Held until the test calls it; a second Initialize replaces it.
    InitComplete initDone;
    std::vector<LoadRequest> loads;
    /// When set, Initialize appends "app-open ads".
    std::vector<std::string>* journal = nullptr;

    void Initialize(InitComplete onComplete) override {
        ++initializations;
        if (journal != nullptr) journal->push_back("app-open ads");
        initDone = std::move(onComplete);
    }
    void SetiOSAppPauseOnBackground(bool pause) override { pauseOnBackground = pause; }
    void Load(const std::string& id, hw::platform::ScreenOrientation, LoadComplete done) override {
        loads.push_back({id, std::move(done)});
    }
    void RunOnNextFrame(std::function<void()> action) override { queue_.Post(std::move(action)); }

    /// Completes the latest load request with an ad (returned) or an error.
    std::shared_ptr<FakeAppOpenAd> CompleteLatest(bool fill) {
        // Moved out first because the callback may ask for another Load, and a growing vector
        // would move the very function being run. The request stays in the list for counting but
        // its callback is spent, so complete each one once, and only after a Load.
        LoadComplete done = std::move(loads.back().done);
        if (!fill) {
            // Lives only for this call, so the receiver must not keep the pointer.
            hw::platform::AppOpenAdError e{"No fill"};
            done(nullptr, &e);
            return nullptr;
        }
        // The game and the test share this ad, so the test can read its shows and destroyed
        // afterwards.
        auto ad = std::make_shared<FakeAppOpenAd>();
        done(ad, nullptr);
        return ad;
    }

  private:
    // Not owned: the queue must outlive this object.
    hw::platform::MainThreadQueue& queue_;
};

class FakeAttribution : public hw::platform::IAttribution {
  public:
    struct Revenue {
        std::string network;
        hw::platform::MediationNetwork mediation;
        double revenue;
        std::string currency;
        hw::platform::AttributionParams params;
    };
    int adRevenueStarts = 0;
    std::vector<Revenue> revenues;
    std::vector<std::pair<std::string, hw::platform::AttributionParams>> events;

    void SendEvent(const std::string& name, const hw::platform::AttributionParams& v) override {
        events.emplace_back(name, v);
    }
    void StartAdRevenue() override { ++adRevenueStarts; }
    // Recorded whether or not StartAdRevenue came first; a test that cares about it checks
    // adRevenueStarts.
    void LogAdRevenue(const std::string& network, hw::platform::MediationNetwork mediation,
                      double revenue, const std::string& currency,
                      const hw::platform::AttributionParams& params) override {
        revenues.push_back({network, mediation, revenue, currency, params});
    }
};

class FakeAnalytics : public hw::platform::IAnalytics {
  public:
    struct Event {
        std::string name;
        std::vector<hw::platform::AnalyticsParameter> parameters;
    };
    std::vector<Event> events;
    void CheckAndFixDependenciesAsync(
        std::function<void(hw::platform::DependencyStatus)> onDone) override {
        // Answers inside the call, so the caller's next step runs before this returns.
        if (onDone) onDone(hw::platform::DependencyStatus::Available);
    }
    // Both overloads fill one list, which keeps the order of events; an event without parameters
    // has an empty vector.
    void LogEvent(const std::string& name) override { events.push_back({name, {}}); }
    void LogEvent(const std::string& name,
                  const std::vector<hw::platform::AnalyticsParameter>& parameters) override {
        events.push_back({name, parameters});
    }
};

}  // namespace hw::test
