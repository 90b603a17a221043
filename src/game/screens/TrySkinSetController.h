#pragma once
// TrySkinSetController: the trial track of normal mode, a small widget beside play showing the
// skin set worn now, the next skin set to be tried and a row of level dots. Every `maxLevel`
// finished levels the next skin set becomes the trial skin (worn for free while the record's
// level count is below two); at `tryLevel` finished levels the trial skin is unlocked in the
// shop and offered for keeps through the claim dialog ("Keep it", a rewarded video).
//
// The record is UserData.trySkinSetData = {trial skin set, next skin set, finished levels}; a
// negative id is none. This component owns the rules that write it.
//
// The widget is this component's object: it must not sit under the in-game buttons (which the
// controller hides as soon as a level is judged), since the trial step after a win runs here
// while the victory screen waits. A CanvasGroup on the object, when there is one, keeps the
// widget out of sight while the home screen shows.
//
// Authored: maxLevel (4), tryLevel (2), allTrySkinSets (the trial order), fullPS,
// currentSSSkeleton, nextSSSkeleton, progressObjs (dot i is shown while i < finished levels).

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Sequence.h"
#include "game/flow/FlowScreens.h"

namespace hw {
class GameObject;
class ParticleEffect;
class SkeletonAnimation;
}  // namespace hw
class UserData;

class TrySkinSetController : public hw::ComponentT<TrySkinSetController, TrySkinTrack> {
  public:
    static constexpr float kNextScale = 0.36f;
    static constexpr float kNextFullScale = 0.6f;

    int32_t maxLevel = 4;
    int32_t tryLevel = 2;
    std::vector<int32_t> allTrySkinSets;
    hw::Handle<hw::ParticleEffect> fullPS;
    hw::Handle<hw::SkeletonAnimation> currentSSSkeleton;
    hw::Handle<hw::SkeletonAnimation> nextSSSkeleton;
    std::vector<hw::Handle<hw::GameObject>> progressObjs;

    // Run time.
    UserData* userData = nullptr;
    /// True while the keep-it dialog opened by the track is open.
    bool waitBuySkinSet = false;

    /// Once, with the app object: gives a fresh player (or one whose track ran dry of next
    /// skin sets) a new mission.
    void Awake() override;
    void LateUpdate() override;
    /// Redraws the widget from the record; re-chooses the next skin set when the player got
    /// it elsewhere.
    void Refresh() override;
    /// After a won current normal level (the level count already advanced): the trial step,
    /// then `finishCallback`.
    void Check(const std::function<void()>& finishCallback) override;

    /// Chooses the next trial: `prevSSId` becomes the trial skin (or -1), the next one is the
    /// first entry after it in the trial order that is not unlocked. Never wraps around.
    void newMission(int32_t prevSSId);
    /// Whether the trial step after a win is still running.
    bool checking() const { return checkSeq_.IsRunning(); }

  private:
    hw::Sequence trialStep(std::function<void()> finishCallback);
    /// The record's {trial, next, count}, or null when absent or malformed (taken as none).
    std::vector<int32_t>* Record() const;
    UserData* Data();
    /// Drops ids the catalogue does not know from the record (once per run of them).
    void RepairRecord();
    void ShowDots(int32_t count);
    void PlayBurst();
    void SetWidget(bool shown);
    hw::SequenceHandle checkSeq_;
};
