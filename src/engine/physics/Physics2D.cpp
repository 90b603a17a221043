/*
 * Forwards game queries to the current system's world and turns its ids and hits into component
 * pointers. Each query looks the world up afresh and falls back to an empty result when there is
 * none. The list queries collect into shared scratch vectors first and then fill the caller's
 * vector, so a nested or concurrent query would overwrite the scratch.
 */
#include "engine/physics/Physics2D.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsSystem.h"

namespace hw {
namespace {

PhysicsWorld* World() {
    if (PhysicsSystem* s = PhysicsSystem::Current()) return &s->world();
    HW_WARN_ONCE("Physics2D query without a PhysicsSystem: nothing is found");
    return nullptr;
}

// The cast is exact because Collider2D::OnEnable stores its this pointer, as a Collider2D, in the
// definition's userData.
Collider2D* ColliderOf(PhysicsWorld& w, ColliderId id) {
    return id.IsNull() ? nullptr : static_cast<Collider2D*>(w.UserData(id));
}

// A miss gives a default hit, whose null collider makes it read as false. The world's id is
// dropped here, so the result cannot tell when its collider has been destroyed.
RaycastHit2D Convert(const PhysicsHit& h) {
    RaycastHit2D r;
    if (!h) return r;
    r.collider = static_cast<Collider2D*>(h.userData);
    r.point = h.point;
    r.normal = h.normal;
    r.distance = h.distance;
    r.fraction = h.fraction;
    return r;
}

// A null pointer or a collider that was never registered gives the null id, which excludes
// nothing.
ColliderId IdOf(const Collider2D* c) {
    return c ? c->colliderId() : ColliderId{};
}

// Shared scratch (main thread only) so the "All" queries allocate nothing once warmed up.
std::vector<PhysicsHit>& HitScratch() {
    static std::vector<PhysicsHit> v;
    return v;
}
std::vector<ColliderId>& IdScratch() {
    static std::vector<ColliderId> v;
    return v;
}

// Keeps the order of the ids. An id without user data is skipped, so the count is that of the
// pointers and not of the ids.
int FillColliders(PhysicsWorld& w, const std::vector<ColliderId>& ids,
                  std::vector<Collider2D*>& out) {
    out.clear();
    for (ColliderId id : ids)
        if (Collider2D* c = ColliderOf(w, id)) out.push_back(c);
    return static_cast<int>(out.size());
}

}  // namespace

Transform* RaycastHit2D::transform() const {
    return collider ? &collider->transform() : nullptr;
}

RaycastHit2D Physics2D::Raycast(Vec2 origin, Vec2 direction, float distance, uint32_t layerMask) {
    PhysicsWorld* w = World();
    return w ? Convert(w->Raycast(origin, direction, distance, layerMask)) : RaycastHit2D{};
}

RaycastHit2D Physics2D::CircleCast(Vec2 origin, float radius, Vec2 direction, float distance,
                                   uint32_t layerMask) {
    PhysicsWorld* w = World();
    return w ? Convert(w->CircleCast(origin, radius, direction, distance, layerMask))
             : RaycastHit2D{};
}

int Physics2D::CircleCastAll(Vec2 origin, float radius, Vec2 direction, float distance,
                             uint32_t layerMask, std::vector<RaycastHit2D>& results) {
    // Cleared before the world is looked up, so a call without a system leaves no old results
    // behind.
    results.clear();
    PhysicsWorld* w = World();
    if (!w) return 0;
    auto& hits = HitScratch();
    w->CircleCastAll(origin, radius, direction, distance, layerMask, hits);
    for (const PhysicsHit& h : hits) results.push_back(Convert(h));
    return static_cast<int>(results.size());
}

Collider2D* Physics2D::OverlapCircle(Vec2 point, float radius, uint32_t layerMask,
                                     const Collider2D* exclude) {
    PhysicsWorld* w = World();
    return w ? ColliderOf(*w, w->OverlapCircle(point, radius, layerMask, IdOf(exclude))) : nullptr;
}

int Physics2D::OverlapCircleAll(Vec2 point, float radius, uint32_t layerMask,
                                std::vector<Collider2D*>& results, const Collider2D* exclude) {
    results.clear();
    PhysicsWorld* w = World();
    if (!w) return 0;
    auto& ids = IdScratch();
    w->OverlapCircleAll(point, radius, layerMask, ids, IdOf(exclude));
    return FillColliders(*w, ids, results);
}

Collider2D* Physics2D::OverlapBox(Vec2 point, Vec2 size, float angleDeg, uint32_t layerMask,
                                  const Collider2D* exclude) {
    PhysicsWorld* w = World();
    return w ? ColliderOf(*w, w->OverlapBox(point, size, angleDeg, layerMask, IdOf(exclude)))
             : nullptr;
}

int Physics2D::OverlapBoxAll(Vec2 point, Vec2 size, float angleDeg, uint32_t layerMask,
                             std::vector<Collider2D*>& results, const Collider2D* exclude) {
    results.clear();
    PhysicsWorld* w = World();
    if (!w) return 0;
    auto& ids = IdScratch();
    w->OverlapBoxAll(point, size, angleDeg, layerMask, ids, IdOf(exclude));
    return FillColliders(*w, ids, results);
}

void Physics2D::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    if (PhysicsWorld* w = World()) w->CollisionMatrix().SetIgnore(layerA, layerB, ignore);
}

// Without a system this returns false. An out-of-range layer counts as ignored, since Allows
// returns false for it.
bool Physics2D::GetIgnoreLayerCollision(int layerA, int layerB) {
    PhysicsWorld* w = World();
    return w && !w->CollisionMatrix().Allows(layerA, layerB);
}

void Physics2D::ForEachOutline(const std::function<void(Vec2, Vec2, bool)>& emit) {
    if (PhysicsWorld* w = World()) w->ForEachOutline(emit);
}

}  // namespace hw
