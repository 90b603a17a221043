#pragma once
// Collider2D: base of the collider components. A collider takes part in physics while it is
// active and enabled: it follows its object's transform (position, rotation, scale, also
// mirrored), sits on its object's layer, and leaves every query the moment it is disabled,
// its object deactivated, or destroyed.
//
// Authored fields: isTrigger (default false), offset (local, default (0, 0)).

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/physics/PhysicsTypes.h"

namespace hw {

/// The most points a polygon outline or an edge chain may have when read from a document:
/// splitting a concave outline into convex pieces takes time that grows much faster than its
/// point count, so a huge outline would stall loading.
inline constexpr size_t kMaxColliderPoints = 256;

class PhysicsSystem;
class Rigidbody2D;

class Collider2D : public Component {
  public:
    Collider2D() = default;
    /// A copy (Instantiate) keeps the authored shape and gets its own physics collider.
    Collider2D(const Collider2D& o) : Component(o), isTrigger_(o.isTrigger_), offset_(o.offset_) {}
    ~Collider2D() override;

    bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool on);
    Vec2 offset() const { return offset_; }
    void SetOffset(Vec2 offset);

    /// The Rigidbody2D on this object or the nearest ancestor: the body this collider is a
    /// part of, whose object also hears this collider's trigger callbacks. nullptr: none.
    Rigidbody2D* attachedRigidbody() const;

    /// The physics world's id while registered (null before the first OnEnable or without a
    /// physics system).
    ColliderId colliderId() const { return id_; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  protected:
    /// Fills the shape part of the definition (shape kind, size, radius, points).
    virtual void FillShape(ColliderDef& def) const = 0;
    /// The world collider, when one exists, so setters can forward to it.
    class PhysicsWorld* world() const;

  private:
    friend class PhysicsSystem;
    void Detach();  // the system goes away first

    bool isTrigger_ = false;
    Vec2 offset_;
    ColliderId id_;
    PhysicsSystem* system_ = nullptr;
    size_t registryIndex_ = 0;
    // Looks up the body again; done when enabled and when re-parented, so the per-frame
    // trigger delivery needs no hierarchy walk.
    void RefreshBody();
    uint32_t BodyId() const;

    Handle<Rigidbody2D> body_;

    uint32_t syncedVersion_ = 0;
    int syncedLayer_ = -1;
    const Transform* syncedParent_ = nullptr;
};

}  // namespace hw
