#pragma once
// Level: the root of one level template. It knows its crowds and houses, sizes everything on
// the screen from the crowds' total width (scale), starts every crowd walking at once with one
// common walk time (CheckAndGo) and answers whether every house is full (CheckWin).
//
// Authored: showTutorial, startStations, targetStations, hints, tutorial, totalWidth.

#include <cstdint>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "game/gameplay/EColor.h"
#include "game/gameplay/ModelEvent.h"

class Hint;
class StartStation;
class TargetStation;

class Level : public hw::ComponentT<Level> {
  public:
    bool showTutorial = false;
    std::vector<hw::Handle<StartStation>> startStations;
    std::vector<hw::Handle<TargetStation>> targetStations;
    std::vector<hw::Handle<Hint>> hints;
    hw::Handle<hw::Transform> tutorial;
    int32_t totalWidth = 0;
    float scale = 1;
    bool isPlaying = false;
    hw::Handle<hw::AudioSource> walkAS;
    /// Raised at the start of a tutorial level, just before its hints open (whoever plays the
    /// level hides its hint button then: the hints are already shown).
    ModelEvent onTutorialShown;

    /// Fastest line speed, in world units per second, below which the common walk time is
    /// shortened so the fastest line runs exactly this fast.
    static constexpr float kMinTopSpeed = 4.0f;

    void CheckScale(int32_t width);
    StartStation* GetStartStation(EColor color) const;
    TargetStation* GetTargetStation(EColor color) const;
    void OpenHints();
    void CloseHint(EColor color);
    void CloseTutorial();
    bool CheckAndGo();
    bool CheckWin() const;
    void Done();
    /// The common walk time for a fastest natural speed `a` over `walkDuration` d.
    static float CommonWalkTime(float d, float a) { return a < kMinTopSpeed ? d * a * 0.25f : d; }

    void Start() override;

  private:
    hw::GameObject* HintGroup() const;
};
