#pragma once
// Physics2D: the queries game code calls, on the current PhysicsSystem's world. Without a
// system every query finds nothing (and logs once). Results see the transforms as they are
// at the call. Hits and collider pointers are valid within the current frame only; keep a
// Handle for anything held longer.
//
// Semantics (see PhysicsWorld.h): exact shape tests; a ray or cast starting inside a
// collider hits it at distance 0 with normal = -direction; first hits are the nearest, ties
// going to the collider created first; "All" results are sorted by distance, then creation;
// overlaps report colliders in creation order.

#include <cmath>
#include <functional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/LayerMask.h"

namespace hw {

class Collider2D;
class Transform;

struct RaycastHit2D {
    Collider2D* collider = nullptr;
    Vec2 point;
    Vec2 normal;
    float distance = 0;
    float fraction = 0;
    explicit operator bool() const { return collider != nullptr; }
    Transform* transform() const;
};

class Physics2D {
  public:
    static constexpr float kInfinity = INFINITY;

    static RaycastHit2D Raycast(Vec2 origin, Vec2 direction, float distance = kInfinity,
                                uint32_t layerMask = LayerMask::kAll);
    static RaycastHit2D CircleCast(Vec2 origin, float radius, Vec2 direction,
                                   float distance = kInfinity,
                                   uint32_t layerMask = LayerMask::kAll);
    /// Replaces the contents of `results`; returns the count.
    static int CircleCastAll(Vec2 origin, float radius, Vec2 direction, float distance,
                             uint32_t layerMask, std::vector<RaycastHit2D>& results);
    static Collider2D* OverlapCircle(Vec2 point, float radius, uint32_t layerMask = LayerMask::kAll,
                                     const Collider2D* exclude = nullptr);
    static int OverlapCircleAll(Vec2 point, float radius, uint32_t layerMask,
                                std::vector<Collider2D*>& results,
                                const Collider2D* exclude = nullptr);
    static Collider2D* OverlapBox(Vec2 point, Vec2 size, float angleDeg,
                                  uint32_t layerMask = LayerMask::kAll,
                                  const Collider2D* exclude = nullptr);
    static int OverlapBoxAll(Vec2 point, Vec2 size, float angleDeg, uint32_t layerMask,
                             std::vector<Collider2D*>& results,
                             const Collider2D* exclude = nullptr);

    /// Trigger settings: whether colliders on these two layers raise trigger callbacks.
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);

    /// Debug view: every enabled collider's outline as world-space segments.
    static void ForEachOutline(const std::function<void(Vec2 a, Vec2 b, bool trigger)>& emit);
};

}  // namespace hw
