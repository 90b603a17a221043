#pragma once
// Advances every active SkeletonAnimation and ParticleEffect once per frame, in hierarchy
// order. Register at the animation phase:
//     engine.AddSystem(FramePhase::Animation, &animationSystem);
// Completion listeners and finished effects (which deactivate their object) act inside Run;
// the objects found at the start of Run are each checked again before they are advanced.

#include <vector>

#include "engine/core/System.h"

namespace hw {

class ParticleEffect;
class SkeletonAnimation;

class AnimationSystem : public System {
  public:
    void Run(Engine& engine) override;

  private:
    std::vector<SkeletonAnimation*> skeletons_;  // reused each frame
    std::vector<ParticleEffect*> effects_;
};

}  // namespace hw
