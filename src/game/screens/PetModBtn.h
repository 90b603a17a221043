#pragma once
// PetModBtn: the home screen's way into pet mode. Below the unlocking level it wears a lock,
// and a press only shows a short warning naming the level that opens it; from that level on
// (or while the ad bridge records videos) a press enters pet mode behind the cover fade.
// Leaving pet mode is the play button's business (it always switches back to normal mode).
//
// Authored: lockObj (the lock icon), warningObj (the message shown on a locked press; it
// hides itself after `warningSeconds`), petModeText (the label inside it that gets the level).

#include "engine/core/Handle.h"
#include "engine/core/Sequence.h"
#include "game/toolkit/VButton.h"

namespace hw {
class GameObject;
class Text;
}  // namespace hw

class PetModBtn : public hw::ComponentT<PetModBtn, VButton> {
  public:
    hw::Handle<hw::GameObject> lockObj;
    hw::Handle<hw::GameObject> warningObj;
    hw::Handle<hw::Text> petModeText;
    float warningSeconds = 2.0f;

    /// Each time the button shows: the lock follows the level rule; a stale warning goes.
    void OnEnable() override;
    void click() override;

  private:
    hw::Sequence hideWarning();
    hw::SequenceHandle warningSeq_;
};
