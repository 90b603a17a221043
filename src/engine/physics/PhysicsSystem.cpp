#include "engine/physics/PhysicsSystem.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace hw {

PhysicsSystem::PhysicsSystem(Engine& engine) : previous_(current_), engine_(engine) {
    colliders_.reserve(256);
    scratch_.reserve(4);
    world_.SetPoseSource(this);
    current_ = this;
    engine_.AddSystem(FramePhase::Physics, this);
    // Colliders enabled before the system existed join now.
    std::vector<Collider2D*> existing;
    engine_.FindObjectsOfType(existing);
    for (Collider2D* c : existing)
        if (c->isActiveAndEnabled() && !c->system_) c->OnEnable();
}

PhysicsSystem::~PhysicsSystem() {
    engine_.RemoveSystem(this);
    for (Collider2D* c : colliders_) c->Detach();
    colliders_.clear();
    if (current_ == this) current_ = previous_;
}

void PhysicsSystem::WarnMissing() {
    HW_WARN_ONCE("Collider2D enabled without a PhysicsSystem; it takes no part");
}

void PhysicsSystem::Register(Collider2D& c) {
    c.system_ = this;
    c.registryIndex_ = colliders_.size();
    colliders_.push_back(&c);
    registryChanged_ = true;
}

void PhysicsSystem::Unregister(Collider2D& c) {
    if (c.system_ != this) return;
    if (!c.id_.IsNull()) world_.Destroy(c.id_);
    size_t i = c.registryIndex_;
    colliders_[i] = colliders_.back();
    colliders_[i]->registryIndex_ = i;
    colliders_.pop_back();
    c.system_ = nullptr;
    c.id_ = {};
}

void PhysicsSystem::SyncPoses(PhysicsWorld& world) {
    // Nothing moved anywhere since the last sync: skip (the common case for a burst of queries
    // within one Update).
    uint64_t counter = Transform::changeCounter();
    if (counter == syncedCounter_ && !registryChanged_) return;
    syncedCounter_ = counter;
    if (registryChanged_) {
        // Once a frame, and after colliders came or went: everything, layers included.
        registryChanged_ = false;
        Transform::ClearChangedWatched();
        for (Collider2D* c : colliders_) SyncOne(world, *c);
        return;
    }
    // Between queries only what moved: walkers move one at a time and each then asks the world,
    // so a sweep here would cost walkers x colliders per frame.
    for (Transform* t : Transform::changedWatched()) {
        scratch_.clear();
        t->gameObject().GetComponents<Collider2D>(scratch_);
        for (Collider2D* c : scratch_)
            if (c->system_ == this) SyncOne(world, *c);
    }
    Transform::ClearChangedWatched();
}

void PhysicsSystem::SyncOne(PhysicsWorld& world, Collider2D& collider) {
    Collider2D* c = &collider;
    if (c->id_.IsNull() || !c->isActiveAndEnabled()) return;
    const Transform& t = c->transform();
    if (t.version() != c->syncedVersion_) {
        c->syncedVersion_ = t.version();
        world.SetPose(c->id_, t.localToWorldMatrix());
        if (t.parent() != c->syncedParent_) {  // re-parented: maybe part of another body
            c->syncedParent_ = t.parent();
            c->RefreshBody();
            world.SetBody(c->id_, c->BodyId());
        }
    }
    int layer = c->gameObject().layer();
    if (layer != c->syncedLayer_) {
        c->syncedLayer_ = layer;
        world.SetLayer(c->id_, layer);
    }
}

void PhysicsSystem::Run(Engine&) {
    registryChanged_ = true;  // a layer change alone is picked up at least once a frame
    std::span<const TriggerEvent> events = world_.UpdateTriggers();
    for (const TriggerEvent& e : events) {
        if (e.phase == TriggerPhase::Exit) continue;
        Deliver(e, true);
        Deliver(e, false);
    }
}

void PhysicsSystem::Deliver(const TriggerEvent& e, bool aSide) {
    // Re-checked for every side: an earlier callback may have disabled either collider.
    if (!world_.IsEnabled(e.a) || !world_.IsEnabled(e.b)) return;
    auto* self = static_cast<Collider2D*>(world_.UserData(aSide ? e.a : e.b));
    auto* other = static_cast<Collider2D*>(world_.UserData(aSide ? e.b : e.a));
    if (!self || !other) return;
    bool enter = e.phase == TriggerPhase::Enter;
    GameObject& own = self->gameObject();
    Rigidbody2D* body = self->body_.Get();
    if (!DeliverTo(own, *other, enter, e)) return;
    if (body && &body->gameObject() != &own) DeliverTo(body->gameObject(), *other, enter, e);
}

bool PhysicsSystem::DeliverTo(GameObject& go, Collider2D& other, bool enter,
                              const TriggerEvent& e) {
    // By index: a callback may add components to this object.
    const auto& comps = go.components();
    for (size_t i = 0; i < comps.size(); ++i) {
        Component* c = comps[i].get();
        if (!c->isActiveAndEnabled()) continue;
        if (enter)
            c->OnTriggerEnter2D(other);
        else
            c->OnTriggerStay2D(other);
        if (!world_.IsEnabled(e.a) || !world_.IsEnabled(e.b)) return false;  // left play
    }
    return true;
}

}  // namespace hw
