/*
 * Ties a collider component to its counterpart in the physics world. The first OnEnable registers
 * it and creates the world collider from the fields held here; later ones refresh and re-enable
 * that same collider, and OnDisable only switches it off. Setters store first and forward second,
 * so a value set early is picked up at creation.
 */
#include "engine/physics/Collider2D.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody2D.h"

namespace hw {

Collider2D::~Collider2D() {
    if (system_) system_->Unregister(*this);
}

PhysicsWorld* Collider2D::world() const {
    return system_ && !id_.IsNull() ? &system_->world() : nullptr;
}

void Collider2D::SetIsTrigger(bool on) {
    isTrigger_ = on;
    if (PhysicsWorld* w = world()) w->SetTrigger(id_, on);
}

void Collider2D::SetOffset(Vec2 offset) {
    offset_ = offset;
    if (PhysicsWorld* w = world()) w->SetOffset(id_, offset);
}

Rigidbody2D* Collider2D::attachedRigidbody() const {
    return gameObject().GetComponentInParent<Rigidbody2D>(true);
}

void Collider2D::RefreshBody() {
    body_ = Handle<Rigidbody2D>(attachedRigidbody());
}

// Slot 0 stands for no body, and the world lets such colliders pair freely.
uint32_t Collider2D::BodyId() const {
    return body_.Get() ? body_.slot() : 0;
}

void Collider2D::OnEnable() {
    PhysicsSystem* sys = system_ ? system_ : PhysicsSystem::Current();
    if (!sys) {
        PhysicsSystem::WarnMissing();
        return;
    }
    if (!system_) sys->Register(*this);
    PhysicsWorld& w = sys->world();
    transform().WatchChanges();
    const Mat2D& pose = transform().localToWorldMatrix();
    // The synced fields record what the world is about to receive, so the next sync sends only
    // later changes.
    syncedVersion_ = transform().version();
    syncedLayer_ = gameObject().layer();
    syncedParent_ = transform().parent();
    RefreshBody();
    if (id_.IsNull()) {
        ColliderDef def;
        FillShape(def);
        def.offset = offset_;
        def.isTrigger = isTrigger_;
        def.layer = syncedLayer_;
        def.pose = pose;
        def.userData = this;
        def.body = BodyId();
        id_ = w.Create(def);
    } else {
        w.SetPose(id_, pose);
        w.SetLayer(id_, syncedLayer_);
        w.SetBody(id_, BodyId());
        w.SetEnabled(id_, true);
    }
}

void Collider2D::OnDisable() {
    if (PhysicsWorld* w = world()) w->SetEnabled(id_, false);
}

void Collider2D::OnDestroy() {
    if (PhysicsWorld* w = world()) w->Destroy(id_);
    // Cleared before Unregister, which would otherwise destroy the same id again.
    id_ = {};
    if (system_) system_->Unregister(*this);
}

void Collider2D::Detach() {
    id_ = {};
    system_ = nullptr;
}

}  // namespace hw
