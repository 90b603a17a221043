/*
 * Connects skeleton data, animation tracks and draw items for one component. Initialize gives the
 * same data to the skeleton and the state, Advance moves the tracks and writes the pose, and
 * UpdateDrawItems turns that pose into matrices and then items.
 */
#include "engine/anim/SkeletonAnimation.h"

#include "engine/core/Transform.h"

namespace hw {

SkeletonAnimation::SkeletonAnimation(const SkeletonAnimation& o)
    : ComponentT(o),
      skeletonData(o.skeletonData),
      initialSkinName(o.initialSkinName),
      startingAnimation(o.startingAnimation),
      startingLoop(o.startingLoop),
      timeScale(o.timeScale),
      useUnscaledTime(o.useUnscaledTime) {}

void SkeletonAnimation::Awake() {
    // SetSkeletonData may have initialised the component already; a second run would discard skins
    // and tracks chosen since.
    if (!initialized_) Initialize();
}

void SkeletonAnimation::Initialize() {
    initialized_ = true;
    skeleton_.SetData(skeletonData);
    state_.SetData(skeletonData);
    if (!skeletonData) return;
    if (!initialSkinName.empty()) skeleton_.SetSkin(initialSkinName);
    if (!startingAnimation.empty()) state_.SetAnimation(0, startingAnimation, startingLoop);
    state_.Apply(skeleton_);
    // Reserve once so collecting draw items never allocates during frames.
    drawItems_.reserve(skeletonData->slots.size());
}

void SkeletonAnimation::SetSkeletonData(std::shared_ptr<const SkeletonData> data) {
    skeletonData = std::move(data);
    Initialize();
}

void SkeletonAnimation::Advance(float dt) {
    // Copied at each step, so a changed timeScale field takes effect on the next Advance.
    state_.timeScale = timeScale;
    state_.Update(dt);
    state_.Apply(skeleton_);
}

const std::vector<SkeletonDrawItem>& SkeletonAnimation::UpdateDrawItems(const Mat2D& root) {
    // Has to precede collection, so the items are built from current matrices.
    skeleton_.UpdateWorldTransform(root);
    CollectDrawItems(skeleton_, drawItems_);
    return drawItems_;
}

const std::vector<SkeletonDrawItem>& SkeletonAnimation::UpdateDrawItems() {
    return UpdateDrawItems(transform().localToWorldMatrix());
}

}  // namespace hw
