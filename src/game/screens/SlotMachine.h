#pragma once
// SlotMachine: a prize wheel. A ring of cells (SMItem), each a skin set the player does not own
// yet or a pile of coins; a light runs round, speeds up, brakes and stops on the prize. A spin
// costs GameData::slotMachineSpend coins, or a rewarded video ("Spin_Ad"). Before each spin the
// ring is dealt anew and revealed by two lights sweeping from the lit cell in both directions.
// Skin prizes are bought at once and shown in the claim dialog; coin prizes fly into the
// counter. Once no skin set of `originIds` is left to win, the machine closes and its opening
// button hides for good (coin cells alone never keep it open).
//
// Dealing, with n cells and o origin sets of which a are not yet bought: each available set
// goes on a random free cell, then o - a more random free cells get a random available set
// (so the ring always holds o skin cells), and the remaining n - o cells are coins.
//
// The run: accelerate by A = 0.3 * maxSpeed cells/s² from 1 cell/s to maxSpeed, run a further
// 2 - 1/maxSpeed seconds, then start braking at the cell maxSpeed² / (2A) (truncated) before
// the drawn target, so the light stops on the target or beside it.
//
// Authored: originIds (positive skin-set ids, at most one per cell), maxSpeed (cells per
// second), items (the cells in ring order), priceText, freeSpinBtn, spinBtn, openThisBtn.
// Music is ducked to half while the lights run and restored after the claim and on closing.

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Sequence.h"
#include "game/flow/FlowScreens.h"

namespace hw {
class AudioSource;
class GameObject;
class Text;
}  // namespace hw
class SMItem;
class UserData;

class SlotMachine : public hw::ComponentT<SlotMachine, SlotMachineScreen> {
  public:
    static constexpr const char* kPlacement = "Spin_Ad";
    /// Below this speed (cells per second) every cell passed ticks, and the wheel sound stops.
    static constexpr float kTickSpeed = 10.0f;

    // ---- authored ---------------------------------------------------------------------------
    std::vector<int32_t> originIds;
    float maxSpeed = 20;
    std::vector<hw::Handle<SMItem>> items;
    hw::Handle<hw::Text> priceText;
    hw::Handle<hw::GameObject> freeSpinBtn;
    hw::Handle<hw::GameObject> spinBtn;
    hw::Handle<hw::GameObject> openThisBtn;

    // ---- run-time ---------------------------------------------------------------------------
    UserData* userData = nullptr;
    /// A spin or reveal is running.
    bool isPlaying = false;
    /// The reveal sweep is running.
    bool refreshing = false;
    /// The ring was dealt since the last spin or opening.
    bool loaded = false;
    /// A skin set was claimed elsewhere: deal again at the next opening.
    bool need2Refresh = false;
    /// Index of the lit cell.
    int32_t currentId = 0;
    hw::Handle<hw::AudioSource> wheelAS;
    /// Skin sets of originIds not yet bought, in authored order.
    std::vector<int32_t> availableIds;
    hw::Handle<SMItem> lastItem;

    // ---- the run's arithmetic ---------------------------------------------------------------
    static float Acceleration(float maxSpeed) { return 0.3f * maxSpeed; }
    /// Whole cells needed to brake from top speed (maxSpeed² / 2A, truncated).
    static int32_t BrakingCells(float maxSpeed);
    /// Seconds run at top speed before braking may begin.
    static float SlowDownDelay(float maxSpeed) { return 2.0f - 1.0f / maxSpeed; }
    /// The cell where braking begins for `target` on a ring of `cells`.
    static int32_t SlowDownCell(int32_t target, int32_t cells, float maxSpeed);

    void Start() override;

    void Open() override;
    void NeedToRefresh() override { need2Refresh = true; }
    /// The close button. Ignored from the start of a spin until its prize is handed over: a
    /// spin that was paid for always ends in its prize.
    void _close();
    void _FreeSpin();
    void _Spin();
    /// Rebuilds availableIds; when none is left, closes the machine and hides its opening
    /// button for good and returns false.
    bool CheckLoad();

    /// Deals the ring (with graphics, or followed by the reveal sweep).
    void load(bool refreshGraphic);
    /// Hides the buttons, deals when needed and starts the run to a random target.
    void spin();
    int32_t cellCount() const { return static_cast<int32_t>(items.size()); }
    /// The cell at `index` (wrapping), or null.
    SMItem* Item(int32_t index) const;
    /// The run's target (tests).
    int32_t lastTarget() const { return lastTarget_; }

    void RemapReferences(const hw::ReferenceRemap& remap) override;

  private:
    hw::Sequence toNewTurn(int32_t fromId);
    hw::Sequence play(int32_t target);
    hw::Sequence blink(hw::Handle<SMItem> item, int times);
    void ShowButtons(bool on);
    void ShowCoinCounter(bool on);
    void StopWheel();
    void Duck(float ratio);
    void Tick();
    /// Deals a cell and redraws it when asked.
    void Deal(SMItem& item, int32_t id, bool refreshGraphic);
    /// The ring can be dealt for a spin (dealt already, or a skin set is left to win).
    bool CanDeal();

    int32_t lastTarget_ = 0;
    // From the start of a spin until its prize is handed over (closing would lose it).
    bool prizePending_ = false;
    bool warnedUnknown_ = false;
    bool warnedTooMany_ = false;
};
