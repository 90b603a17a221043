#pragma once
// TweenHandle: a weak reference to a running tween. It reads as inactive once the tween has
// completed, was stopped, or ended because its target was destroyed, and every call on an
// inactive handle does nothing, so a component may keep handles of finished tweens freely.
// Handles may outlive their TweenSystem (they then read inactive).

#include <cstdint>
#include <functional>

#include "engine/tween/Ease.h"

namespace hw {

class AnimationCurve;
class TweenSystem;

enum class TimeSource { Game, Unscaled };

class TweenHandle {
  public:
    TweenHandle() = default;

    /// Running or waiting out its delay.
    bool IsActive() const;
    explicit operator bool() const { return IsActive(); }

    // Settings, usually chained right after creation: tweens.TweenScale(...).SetEase(...).
    // They take effect from the next advance.
    TweenHandle SetEase(Ease ease) const;
    /// Progress from an authored curve over normalised time instead of an ease (copied).
    TweenHandle SetCurve(const AnimationCurve& curve) const;
    /// Seconds (on the tween's own clock) before it starts; the start value is read then.
    TweenHandle SetDelay(float seconds) const;
    TweenHandle SetTimeSource(TimeSource source) const;
    /// Unscaled time keeps running while the game clock is paused (menus, screen fades).
    TweenHandle SetUnscaled(bool unscaled = true) const {
        return SetTimeSource(unscaled ? TimeSource::Unscaled : TimeSource::Game);
    }
    /// Called exactly once, right after the final value was applied (never after Stop, nor
    /// when the target was destroyed). The handle already reads inactive inside the call.
    /// On a tween of TweenSystem::Null() it runs at once, as that tween has already completed.
    TweenHandle OnComplete(std::function<void()> callback) const;

    /// Stops where it stands: no jump to the end value, no completion call.
    void Stop() const;
    /// Jumps to the end value now and runs the completion call.
    void Complete() const;

    bool operator==(const TweenHandle&) const = default;

  private:
    friend class TweenSystem;
    TweenHandle(uint32_t system, uint32_t slot, uint32_t gen)
        : system_(system), slot_(slot), gen_(gen) {}

    uint32_t system_ = 0;
    uint32_t slot_ = 0;
    uint32_t gen_ = 0;
};

}  // namespace hw
