#pragma once
// The screens the flow controller opens, as the controller sees them. The screens sit above the
// flow and call GamePlay directly; the flow reaches a screen only through one of these small
// interfaces, which the screen component implements and the scene wires into GamePlay's fields
// (a field of type Handle<VictoryScreen> takes any component that is one). So the flow builds
// and is tested without the screens, and a screen can change without touching the flow.

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Component.h"

/// The result screen after a won level.
class VictoryScreen : public hw::Component {
  public:
    /// Whether the next Open waits before showing (so the last walkers are seen getting home).
    virtual void SetDelay(bool value) = 0;
    virtual void Open(bool isCurrentLevel) = 0;
    virtual void Close() = 0;
};

/// The result screen after a lost level.
class LoseScreen : public hw::Component {
  public:
    virtual void Open(bool isCurrentLevel, float delaySeconds) = 0;
    virtual void Close() = 0;
};

/// The bonus-level offer: exactly one of the answers is called, once.
class BonusLevelOffer : public hw::Component {
  public:
    virtual void Show(std::function<void()> onAccept, std::function<void()> onReject) = 0;
};

/// An offer considered at a level's start (skin offer, pet-mode popup, pet-skin choice).
class StartOffer : public hw::Component {
  public:
    /// True when it opened now (the start's other offers then wait).
    virtual bool Check() = 0;
};

/// The coin-paid slot machine, opened on the start cadence.
class SlotMachineScreen : public hw::Component {
  public:
    virtual void Open() = 0;
    /// A skin set left the machine's prizes (claimed elsewhere): the next opening deals anew.
    virtual void NeedToRefresh() = 0;
};

/// The shop, as the skin flows reach it.
class ShopScreen : public hw::Component {
  public:
    /// A skin set became newly available: the shop button shows its new-item dot.
    virtual void JustUpdateASkinSet() = 0;
};

/// The try-skin track of normal mode.
class TrySkinTrack : public hw::Component {
  public:
    /// Brings the track up to date at a level's start.
    virtual void Refresh() = 0;
    /// Runs the track's progress after a win, then calls `finishCallback`.
    virtual void Check(const std::function<void()>& finishCallback) = 0;
};

/// The one dialog that hands a skin set to the player (claimed, or declined when the claim
/// costs a rewarded video).
class SkinClaimDialog : public hw::Component {
  public:
    /// Fills and opens the dialog; a second call while open replaces everything. An empty
    /// `placement` means none (the claim costs no video).
    virtual void SetData(int32_t skinSetId, std::function<void()> claimCallback,
                         std::function<void()> closeCallback, const std::string& placement,
                         bool showReward, bool isStarterPack, const std::string& claimContent) = 0;
};
