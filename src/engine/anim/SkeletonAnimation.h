#pragma once
// A skeleton on a GameObject, in the world or in the UI: owns the posed Skeleton and its
// AnimationState. The AnimationSystem advances it in the animation phase of the frame
// (after timed sequences), which is also when completion listeners run.
//
// Drawing: a renderer calls UpdateDrawItems with the object's world matrix (or a UI root
// matrix in canvas pixels) at render time and draws each item as an atlas region.
//
// Authored fields: skeletonData, initialSkinName (empty: default skin only),
// startingAnimation (empty: none) with startingLoop, timeScale, useUnscaledTime.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationState.h"
#include "engine/anim/Skeleton.h"
#include "engine/anim/SkeletonData.h"
#include "engine/anim/SkeletonDrawItems.h"
#include "engine/core/Component.h"

namespace hw {

class SkeletonAnimation : public ComponentT<SkeletonAnimation> {
  public:
    std::shared_ptr<const SkeletonData> skeletonData;
    std::string initialSkinName;
    std::string startingAnimation;
    bool startingLoop = true;
    float timeScale = 1;           ///< speed of every track of this skeleton
    bool useUnscaledTime = false;  ///< UI previews keep moving while the game is paused

    SkeletonAnimation() = default;
    /// For code that builds objects: AddComponent<SkeletonAnimation>(data, "idle").
    explicit SkeletonAnimation(std::shared_ptr<const SkeletonData> data,
                               std::string startAnimation = {}, bool loop = true)
        : skeletonData(std::move(data)),
          startingAnimation(std::move(startAnimation)),
          startingLoop(loop) {}
    /// Copies the authored fields only: the copy builds its own pose and has no listener
    /// (a listener's captures belong to the original's object).
    SkeletonAnimation(const SkeletonAnimation& o);

    void Awake() override;
    void OnDestroy() override { state_.SetCompleteListener(nullptr); }

    /// Rebuilds the instance from `skeletonData`: setup pose, initial skin, starting
    /// animation, tracks cleared. The listener is kept.
    void Initialize();
    /// Swaps the skeleton data and re-initialises.
    void SetSkeletonData(std::shared_ptr<const SkeletonData> data);

    Skeleton& skeleton() { return skeleton_; }
    const Skeleton& skeleton() const { return skeleton_; }
    AnimationState& state() { return state_; }

    TrackEntry* SetAnimation(int track, std::string_view name, bool loop) {
        return state_.SetAnimation(track, name, loop);
    }
    bool SetSkin(std::string_view name) { return skeleton_.SetSkin(name); }
    bool SetAttachment(std::string_view slot, std::string_view attachment) {
        return skeleton_.SetAttachment(slot, attachment);
    }
    /// The listener must not outlive what it captures; components on the same object are
    /// fine (it is dropped when this component is destroyed).
    void SetCompleteListener(AnimationState::CompleteListener listener) {
        state_.SetCompleteListener(std::move(listener));
    }

    /// Poses the skeleton from the tracks now, without advancing time (after changing
    /// skin, slots or animations when the result must show this very frame).
    void Refresh() { state_.Apply(skeleton_); }
    /// One animation step: what the AnimationSystem calls each frame.
    void Advance(float dt);

    /// World transforms from `root` and this frame's draw items, in draw order.
    const std::vector<SkeletonDrawItem>& UpdateDrawItems(const Mat2D& root);
    /// Same with the object's world matrix.
    const std::vector<SkeletonDrawItem>& UpdateDrawItems();
    const std::vector<SkeletonDrawItem>& DrawItems() const { return drawItems_; }

  private:
    Skeleton skeleton_;
    AnimationState state_;
    std::vector<SkeletonDrawItem> drawItems_;
    bool initialized_ = false;
};

}  // namespace hw
