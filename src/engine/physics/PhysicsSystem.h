#pragma once
// PhysicsSystem: the engine's physics. Owns the PhysicsWorld, keeps it in step with the
// collider components, and runs the trigger pass in the physics phase of every frame.
//
// Lifetime: create it after the Engine and destroy it before; it registers itself at
// FramePhase::Physics and becomes Current() (the world the Physics2D queries reach).
//
// Trigger callbacks: each frame, after Update, every overlapping pair with a trigger on at
// least one side and an allowed layer pair (Physics2D::IgnoreLayerCollision) is delivered to
// both sides: OnTriggerEnter2D(other) on the frame the pair starts overlapping, then
// OnTriggerStay2D(other) on every later frame while it lasts (not on the entering frame). A
// pair that stops overlapping (or whose collider is disabled) ends silently, so overlapping
// again raises Enter again. Each side's callbacks go to the active, enabled components of the
// collider's object and, when that object is a part of a body (a Rigidbody2D on an ancestor),
// to those of the body's object too. Events are collected first and delivered in pair
// creation order; a pair whose collider became disabled during delivery is skipped.

#include <cstdint>
#include <vector>

#include "engine/core/System.h"
#include "engine/physics/PhysicsWorld.h"

namespace hw {

class Collider2D;
class Component;
class GameObject;

class PhysicsSystem final : public System, private PhysicsWorld::PoseSource {
  public:
    explicit PhysicsSystem(Engine& engine);
    ~PhysicsSystem() override;
    PhysicsSystem(const PhysicsSystem&) = delete;
    PhysicsSystem& operator=(const PhysicsSystem&) = delete;

    /// The most recently created system still alive, or nullptr.
    static PhysicsSystem* Current() { return current_; }

    PhysicsWorld& world() { return world_; }
    void Run(Engine& engine) override;

    /// Logs once that colliders are being enabled without a physics system.
    static void WarnMissing();

  private:
    friend class Collider2D;
    void Register(Collider2D& c);
    void Unregister(Collider2D& c);
    void SyncPoses(PhysicsWorld& world) override;
    void SyncOne(PhysicsWorld& world, Collider2D& collider);
    void Deliver(const TriggerEvent& e, bool aSide);
    bool DeliverTo(GameObject& go, Collider2D& other, bool enter, const TriggerEvent& e);

    static inline PhysicsSystem* current_ = nullptr;
    PhysicsSystem* previous_ = nullptr;
    Engine& engine_;
    PhysicsWorld world_;
    std::vector<Collider2D*> colliders_;
    std::vector<Collider2D*> scratch_;
    uint64_t syncedCounter_ = UINT64_MAX;
    bool registryChanged_ = true;
};

}  // namespace hw
