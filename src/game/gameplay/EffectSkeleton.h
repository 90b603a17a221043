#pragma once
// EffectSkeleton: a one-shot skeletal effect (the hit where a walker dies). Each time it is
// activated it plays `effectName` once and deactivates itself when the animation completes,
// which returns it to its pool. An effect that cannot play hides itself on its next frame, so
// a missing animation cannot keep pool items busy for ever.
//
// Authored: effectName, skeleton (looked up on the object when unset).

#include <string>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Component.h"

class EffectSkeleton : public hw::ComponentT<EffectSkeleton> {
  public:
    std::string effectName;
    hw::Handle<hw::SkeletonAnimation> skeleton;

    void OnEnable() override;
    void Update() override;
  private:
    bool failed_ = false;
};
