#pragma once
// AdOverlay: the desktop stand-in's full-screen ad, drawn with the engine's UI over everything
// (game, screens and the scene fade) and kept across scene changes. It blocks every touch to
// the game while it is up.
//
// What the player sees: "Advertisement" and what kind of ad it is, a countdown, and a close
// button that appears once the countdown allows. A rewarded video also counts down to its
// reward and fills a progress bar; the reward is earned only when that countdown has run out,
// so closing it earlier grants nothing. Tapping the ad itself counts as a click.
//
// Time runs on the unscaled frame time (an ad does not stop because the game is paused), one
// Update per frame, so on the fixed clock a countdown of n seconds takes exactly n * 60 frames.
// Headless runs, which nobody can click, set `autoCloseSec`: the overlay presses its own close
// button that long after both countdowns ran out. Tests press it with PressClose.
//
// The callbacks run at most once each, on the main thread: onReward when the reward countdown
// ends, onClosed when the player (or the headless timer) closes it, or when its object is
// destroyed by anyone else. Dismiss takes it away without a callback.

#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace hw {
class GameObject;
class Image;
class Text;
}  // namespace hw

namespace hw::platform {

struct AdOverlayContent {
    /// What kind of ad, shown under "Advertisement": "Interstitial", "Rewarded video", ...
    std::string headline;
    /// The close button appears after this many seconds.
    float closeAfterSec = 5;
    /// At least 0: a rewarded video whose reward is earned after this many seconds.
    float rewardAfterSec = -1;
    /// At least 0: closes itself this long after every countdown ran out (headless runs).
    float autoCloseSec = -1;
    /// Canvas order: above the game's screens and the scene fade.
    int sortingOrder = 1000;
};

class AdOverlay : public hw::ComponentT<AdOverlay> {
  public:
    static constexpr const char* kObjectName = "AdOverlay";

    AdOverlayContent content;
    std::function<void()> onReward;
    std::function<void(bool rewarded)> onClosed;
    std::function<void()> onClicked;

    /// Builds and shows an overlay in the current engine; nullptr without one.
    static AdOverlay* Open(const AdOverlayContent& content);

    float elapsedSec() const { return elapsed_; }
    bool closeAvailable() const { return closeShown_; }
    bool rewardEarned() const { return rewarded_; }
    bool closed() const { return closed_; }
    /// The close button (for scripted presses through the UI); null until built.
    hw::GameObject* closeButton() const;

    /// What the close button does; refused (false) while the button is not shown yet.
    bool PressClose();
    /// What tapping the ad does.
    void Click();
    /// Takes the overlay away without any callback.
    void Dismiss();

    void Update() override;
    void OnDestroy() override;

  private:
    void Build();
    void Refresh();
    void Finish();

    float elapsed_ = 0;
    bool closeShown_ = false;
    bool rewarded_ = false;
    bool closed_ = false;
    int shownCountdown_ = -1;
    int shownReward_ = -1;
    hw::Handle<hw::GameObject> close_;
    hw::Handle<hw::GameObject> countdown_;
    hw::Handle<hw::Text> countdownText_;
    hw::Handle<hw::Text> rewardText_;
    hw::Handle<hw::GameObject> forfeit_;
    hw::Handle<hw::Image> progress_;
};

}  // namespace hw::platform
