#pragma once
// FakeLoad: the loading scene's progress bar. On its first frame it hands over to the consent
// popup, which calls LoadData at once when the player answered before, else after an answer.
// LoadData starts the ads-and-analytics start-up and runs the bar: it fills at `fillSpeed`
// percent a second to `firstStop`, stands still until `holdUntil` seconds after LoadData, then
// loads the game scene in the background and shows its real progress from `loadFrom` to 100
// (the engine reports 0 to 0.9 before it switches). The bar never moves backwards.
//
// Authored: popupGDPR, slider (range 0..100), percentText (optional "NN%" label),
// gameSceneIndex.

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Sequence.h"

namespace hw {
class Slider;
class Text;
}  // namespace hw
class PopupGDPR;

class FakeLoad : public hw::ComponentT<FakeLoad> {
  public:
    static constexpr float fillSpeed = 20;
    static constexpr float firstStop = 50;
    static constexpr float holdUntil = 5.5f;
    static constexpr float loadFrom = 55;

    /// For runs nobody watches or answers (proving a level): no consent popup, no bar, the game
    /// scene at once. The app sets it at start-up.
    static inline bool quickStart = false;

    hw::Handle<PopupGDPR> popupGDPR;
    hw::Handle<hw::Slider> slider;
    hw::Handle<hw::Text> percentText;
    int32_t gameSceneIndex = 1;

    void Start() override;
    /// Once per start: begins the ads start-up and the bar. A second call is ignored (logged).
    void LoadData();

    bool loadStarted() const { return loadStarted_; }
    /// What the bar shows, 0..100.
    float shown() const { return shown_; }

  private:
    hw::Sequence loadScene();
    void Show(float percent);

    bool loadStarted_ = false;
    float shown_ = 0;
};
