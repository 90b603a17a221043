#pragma once
// Plain value types of the physics world: collider definitions, ids, hits, trigger events.

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace hw {

/// Weak id of a collider in a PhysicsWorld: slot + generation, so an id kept after the
/// collider was destroyed reads as dead instead of reaching a new collider in its slot.
struct ColliderId {
    uint32_t index = UINT32_MAX;
    uint32_t generation = 0;
    constexpr bool IsNull() const { return index == UINT32_MAX; }
    constexpr explicit operator bool() const { return !IsNull(); }
    constexpr bool operator==(const ColliderId&) const = default;
};

enum class ColliderShape : uint8_t { Box, Circle, Polygon, Edge };

/// Everything needed to create a collider; nothing of it is retained by reference.
/// Shapes are in the collider's local space and follow `pose` (rotation, non-uniform
/// scale, even shear): box corners and polygon and edge points are mapped through it; a
/// circle keeps its roundness and scales by the larger axis scale.
struct ColliderDef {
    ColliderShape shape = ColliderShape::Box;
    Vec2 offset;               ///< shape centre (box, circle) or shift of the points
    Vec2 size{1, 1};           ///< box: full width and height
    float radius = 0.5f;       ///< circle
    std::vector<Vec2> points;  ///< polygon outline (any winding) or edge chain
    bool loop = false;         ///< edge chain: also join the last point to the first
    bool isTrigger = false;
    int layer = 0;             ///< 0..31
    Mat2D pose;                ///< local-to-world
    void* userData = nullptr;  ///< opaque; handed back in hits and trigger events
    uint32_t body = 0;         ///< colliders of one body (same non-zero id) never pair
};

/// One query hit. `distance` is along the query direction (for a circle cast, how far
/// the circle's centre travelled), `fraction` = distance / the query's distance (0 when
/// that is 0). `point` lies on the collider's surface; `normal` is the surface normal
/// there, pointing out of the collider.
struct PhysicsHit {
    ColliderId collider;
    void* userData = nullptr;
    Vec2 point;
    Vec2 normal;
    float distance = 0;
    float fraction = 0;
    explicit operator bool() const { return !collider.IsNull(); }
};

enum class TriggerPhase : uint8_t { Enter, Stay, Exit };

/// A pair of overlapping colliders of which at least one is a trigger. `a` is the collider
/// created first. Both sides are meant to be told; see PhysicsWorld::UpdateTriggers.
struct TriggerEvent {
    TriggerPhase phase = TriggerPhase::Enter;
    ColliderId a;
    ColliderId b;
};

}  // namespace hw
