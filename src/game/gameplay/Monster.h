#pragma once
// Monster: a creature that sleeps until a walker enters its wake-up area while the level is
// playing, then chases the head of that walker's queue, facing it. It never switches lines;
// once that queue is empty it idles for the rest of the level. It kills nothing itself: its
// body collider sits on a trap layer and the walkers' own trap tests do the rest.
//
// The wake-up area is a trigger collider on a child object (`trigger`); the monster's object
// carries a Rigidbody2D so the child's trigger callbacks reach this component.
//
// Authored: chaseSpeed, appearClips, walkClips, skeleton, trigger.

#include <memory>
#include <vector>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

class Level;
class LinePath;
class Walker;

class Monster : public hw::ComponentT<Monster> {
  public:
    using Clip = std::shared_ptr<hw::AudioClip>;

    // ---- authored ---------------------------------------------------------------------------
    float chaseSpeed = 1;
    std::vector<Clip> appearClips;
    std::vector<Clip> walkClips;
    hw::Handle<hw::SkeletonAnimation> skeleton;
    hw::Handle<hw::GameObject> trigger;

    // ---- run-time state ---------------------------------------------------------------------
    bool chase = false;
    float scale = 1;
    hw::Vec3 scales{1, 1, 1};
    float lookDir = 1;
    hw::Handle<Walker> target;
    hw::Handle<LinePath> path;
    hw::Handle<Level> level;
    hw::Handle<hw::AudioSource> walkAS;

    void Stop();

    void Start() override;
    void Update() override;
    void OnTriggerStay2D(hw::Component& otherCollider) override;
    /// The level is torn down mid-chase: the pooled loop must not outlive its monster.
    void OnDestroy() override;
    void RemapReferences(const hw::ReferenceRemap& remap) override;
};
