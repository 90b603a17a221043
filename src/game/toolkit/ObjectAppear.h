#pragma once
// ObjectAppear: the appear animations of a world (sprite) object, with an optional random
// start delay and a sprite fade-in. No close animation. Tweens run on unscaled time; the sprite
// fade runs on the game clock (InQuad) and is not stopped when the object is hidden.
//
// Authored: appearDelay (upper bound with randomDelay), duration, randomDelay, fading,
// playOnAwake, sr (the object's own sprite renderer when left empty), anims, scaleTarget,
// onStartEvt, onFinishEvt.

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/UiEvent.h"
#include "game/toolkit/AppearAnim.h"

class ObjectAppear : public hw::ComponentT<ObjectAppear> {
  public:
    float appearDelay = 0;
    float duration = 0.5f;
    bool randomDelay = false;
    bool fading = false;
    bool playOnAwake = true;
    hw::Handle<hw::SpriteRenderer> sr;
    std::vector<AppearAnim> anims;
    hw::Vec3 scaleTarget{1, 1, 1};
    hw::UiEvent<> onStartEvt;
    hw::UiEvent<> onFinishEvt;
    hw::Vec3 originPos;
    hw::Vec3 originAngles;
    float originAlpha = 1;
    hw::SequenceHandle apr;

    /// Shows the object if needed and (re)starts the appear sequence.
    void Appear(std::function<void()> appearedCallback = {}, float appearedCallbackDelay = 0);
    void SetAnims(std::vector<AppearAnim> list) { anims = std::move(list); }
    void ChangePos(hw::Vec2 localPos) { originPos = {localPos.x, localPos.y, 0}; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    hw::Sequence appear(std::function<void()> callback, float callbackDelay);
    void Restart(std::function<void()> callback, float callbackDelay);

    bool activating_ = false;
    std::function<void()> pendingCallback_;
    float pendingCallbackDelay_ = 0;
};
