#pragma once
// UIAppear: each time its UI element is shown it plays its appear animations (scale, move,
// rotate) on unscaled time and optionally fades its opacity group in; Close plays them back
// and fades out. Screens animate while the game clock is paused.
//
// Appear timeline (t = 0 when shown): opacity 0 and start states at once; after appearDelay
// onStartEvt and the tweens (duration long); opacity 1 at once, or with `fading` rising at
// 2/duration per second (full after half the duration); at appearDelay + duration
// onFinishEvt; the Appear callback appearedCallbackDelay later.
//
// Authored: appearDelay, duration, closeDuration, fading, anims, canvasGroup (found on the
// object, or added, when left empty), onStartEvt, onFinishEvt.

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiEvent.h"
#include "game/toolkit/AppearAnim.h"

class UIAppear : public hw::ComponentT<UIAppear> {
  public:
    float appearDelay = 0;
    float duration = 0.5f;
    float closeDuration = 0;
    bool fading = false;
    std::vector<AppearAnim> anims;
    hw::Handle<hw::CanvasGroup> canvasGroup;
    hw::UiEvent<> onStartEvt;
    hw::UiEvent<> onFinishEvt;
    /// Rest local position, recorded when created.
    hw::Vec3 originPos;

    /// Shows the element if needed and runs the appear sequence; `appearedCallback` runs
    /// `appearedCallbackDelay` seconds after it finished. A running close goes on beside it.
    void Appear(std::function<void()> appearedCallback = {}, float appearedCallbackDelay = 0);
    /// Only while active in the hierarchy: stops its sequences and plays the close. `disable`
    /// hides the element at the end; the callback runs last. Inactive: nothing, no callback.
    void Close(std::function<void()> onClosedCallback, bool disable = false, float delay = 0);
    void _Close(bool disable = false) { Close({}, disable, 0); }
    /// Takes effect at the next sequence.
    void SetAnims(std::vector<AppearAnim> list) { anims = std::move(list); }
    void ChangePos(hw::Vec2 localPos) { originPos = {localPos.x, localPos.y, 0}; }

    float opacity() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    hw::Sequence appear(std::function<void()> callback, float callbackDelay);
    hw::Sequence close(std::function<void()> callback, bool disable, float delay);
    void SetOpacity(float a);
    void StartAppearTweens();
    void StartCloseTweens();
    void StopTweens();

    // Appear on an inactive element: its activation starts the sequence, which takes these.
    std::function<void()> pendingCallback_;
    float pendingCallbackDelay_ = 0;
};
