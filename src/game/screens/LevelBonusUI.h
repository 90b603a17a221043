#pragma once
// LevelBonusUI: the bonus-level offer. Show opens it with two answers; exactly one of them is
// called, once: accepting costs a watched rewarded video ("PlayLevelBonus_" + the bonus level
// id) and answers when the reward is earned; refusing answers at once.

#include <functional>

#include "game/flow/FlowScreens.h"

class LevelBonusUI : public hw::ComponentT<LevelBonusUI, BonusLevelOffer> {
  public:
    void Show(std::function<void()> onAccept, std::function<void()> onReject) override;
    /// Bound to the panel's buttons; a second press after the answer does nothing.
    void _Accept();
    void _Reject();
    bool waiting() const { return static_cast<bool>(onAccept_) || static_cast<bool>(onReject_); }

  private:
    void Answer(bool accept);
    std::function<void()> onAccept_;
    std::function<void()> onReject_;
};
