#pragma once
// LevelBonusUI: the bonus-level offer. Show opens it with two answers; exactly one of them is
// called, once. Accepting costs a rewarded video: without one the offer stays open and the
// player may try again or refuse.

#include <functional>
#include <string>

#include "game/flow/FlowScreens.h"

class LevelBonusUI : public hw::ComponentT<LevelBonusUI, BonusLevelOffer> {
  public:
    void Show(std::function<void()> onAccept, std::function<void()> onReject) override;
    /// Bound to the accept button: asks for the rewarded video, answers yes when it was watched.
    void _accept();
    void _reject();
    bool waiting() const { return static_cast<bool>(onAccept_) || static_cast<bool>(onReject_); }
    /// The rewarded-video placement of an offer of that bonus level.
    static std::string Placement(int32_t levelBonusId);

  private:
    void Answer(bool accept);
    std::function<void()> onAccept_;
    std::function<void()> onReject_;
};
