/*
 * Plays a skeletal animation once per activation and switches its object off at the end, or in the
 * next Update when it could not start.
 */
#include "game/gameplay/EffectSkeleton.h"

#include "engine/core/GameObject.h"

void EffectSkeleton::OnEnable() {
    if (skeleton.Get() == nullptr)
        skeleton = hw::Handle<hw::SkeletonAnimation>(GetComponent<hw::SkeletonAnimation>());
    hw::SkeletonAnimation* sk = skeleton.Get();
    failed_ = sk == nullptr || sk->SetAnimation(0, effectName, false) == nullptr;
    if (failed_) return;
    // A handle, so a late completion finds null once the object is gone.
    hw::Handle<hw::GameObject> self = gameObject().handle();
    sk->SetCompleteListener([self](int track, const hw::TrackEntry&) {
        if (track == 0)
            if (hw::GameObject* go = self.Get()) go->SetActive(false);
    });
}

void EffectSkeleton::Update() {
    if (failed_) gameObject().SetActive(false);
}
