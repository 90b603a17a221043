#pragma once
// The physics world: colliders over Box2D shapes and broadphase, exact layer-masked
// queries, and a trigger overlap pass. Box2D is used only for geometry (shapes, the
// dynamic tree, distance/ray/shape-cast tests); nothing is simulated.
//
// Contract
// - Poses may change at any time; every query and trigger pass first brings changed
//   colliders up to date (and asks the PoseSource, when set, to report changes), so a
//   query always sees the transforms as they are now.
// - A disabled or destroyed collider leaves every query and the trigger pass at once.
// - Queries return the exact result of the shape tests, never a bounding-box guess.
//   A ray or cast that starts inside (or touching) a collider reports it at distance 0,
//   fraction 0, point = the origin, normal = -direction.
// - Order: "first" results take the smallest distance, ties going to the collider created
//   first; "all" results are sorted the same way; overlaps are in creation order.
// - Steady state allocates nothing: candidate and result buffers are reused.
// - Main thread only; not re-entrant from inside a query.

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/LayerCollisionMatrix.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/PhysicsTypes.h"

class b2World;
class b2Body;
class b2Fixture;
class b2Shape;
struct b2Transform;

namespace hw {

/// Upper bound of a query distance: larger (or infinite) distances are clamped so the
/// segment handed to Box2D stays finite.
inline constexpr float kMaxQueryDistance = 1.0e5f;

class PhysicsWorld {
  public:
    /// Something that owns the poses (the component layer): asked before each query and
    /// trigger pass to push changed poses with SetPose.
    class PoseSource {
      public:
        virtual ~PoseSource() = default;
        virtual void SyncPoses(PhysicsWorld& world) = 0;
    };

    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // --- colliders ---------------------------------------------------------------
    ColliderId Create(const ColliderDef& def);
    /// Destroying a dead id does nothing.
    void Destroy(ColliderId id);
    bool IsAlive(ColliderId id) const;
    /// Disabled colliders are in no query and no trigger pair. Default: enabled.
    void SetEnabled(ColliderId id, bool enabled);
    bool IsEnabled(ColliderId id) const;

    void SetPose(ColliderId id, const Mat2D& pose);
    void SetOffset(ColliderId id, Vec2 offset);
    void SetBoxSize(ColliderId id, Vec2 size);
    void SetCircleRadius(ColliderId id, float radius);
    void SetPoints(ColliderId id, std::span<const Vec2> points, bool loop = false);
    void SetLayer(ColliderId id, int layer);
    void SetTrigger(ColliderId id, bool isTrigger);
    void SetUserData(ColliderId id, void* userData);
    /// Colliders sharing a non-zero body id are parts of one body and raise no trigger
    /// events with each other (a creature's wake-up area and its own hit box).
    void SetBody(ColliderId id, uint32_t body);

    void* UserData(ColliderId id) const;
    int Layer(ColliderId id) const;
    bool IsTrigger(ColliderId id) const;
    /// Increases with every Create; orders results deterministically.
    uint32_t CreationOrder(ColliderId id) const;
    /// Number of convex pieces / segments the collider currently has (0 when its shape has
    /// collapsed, e.g. a box of zero height: such a collider touches nothing).
    int PieceCount(ColliderId id);

    void SetPoseSource(PoseSource* source) { poseSource_ = source; }

    /// Which layer pairs raise trigger events.
    LayerCollisionMatrix& CollisionMatrix() { return matrix_; }
    const LayerCollisionMatrix& CollisionMatrix() const { return matrix_; }

    // --- queries ---------------------------------------------------------------
    PhysicsHit Raycast(Vec2 origin, Vec2 direction, float distance,
                       uint32_t layerMask = LayerMask::kAll);
    PhysicsHit CircleCast(Vec2 origin, float radius, Vec2 direction, float distance,
                          uint32_t layerMask = LayerMask::kAll);
    /// Every collider the moving circle touches, sorted; `out` is cleared first.
    int CircleCastAll(Vec2 origin, float radius, Vec2 direction, float distance, uint32_t layerMask,
                      std::vector<PhysicsHit>& out);
    /// First overlapping collider in creation order, or a null id.
    ColliderId OverlapCircle(Vec2 point, float radius, uint32_t layerMask = LayerMask::kAll,
                             ColliderId exclude = {});
    int OverlapCircleAll(Vec2 point, float radius, uint32_t layerMask, std::vector<ColliderId>& out,
                         ColliderId exclude = {});
    ColliderId OverlapBox(Vec2 point, Vec2 size, float angleDeg,
                          uint32_t layerMask = LayerMask::kAll, ColliderId exclude = {});
    int OverlapBoxAll(Vec2 point, Vec2 size, float angleDeg, uint32_t layerMask,
                      std::vector<ColliderId>& out, ColliderId exclude = {});
    /// Exact test of one collider against a point (edges never contain a point).
    bool OverlapPoint(ColliderId id, Vec2 point);

    // --- triggers ----------------------------------------------------------------
    /// Finds every overlapping pair in which at least one collider is a trigger and the
    /// layer pair is allowed, and compares with the previous pass: a new pair gives Enter,
    /// a pair seen last pass gives Stay (not on its Enter pass), a pair gone gives Exit
    /// (also when a collider was disabled or destroyed since). Events are ordered by the
    /// pair's creation order. The span stays valid until the next pass; deliver from it
    /// and check IsEnabled before each delivery, as callbacks may disable colliders.
    std::span<const TriggerEvent> UpdateTriggers();

    // --- debug -------------------------------------------------------------------
    /// Outlines of every enabled collider as world-space segments (circles as 24-gons).
    void ForEachOutline(const std::function<void(Vec2 a, Vec2 b, bool trigger)>& emit);

    /// Brings every changed collider up to date; called by every query. Public so a
    /// caller can pay the cost at a known moment.
    void Sync();

  private:
    struct Collider;
    class RayCollector;
    class AabbCollector;

    Collider* Get(ColliderId id);
    const Collider* Get(ColliderId id) const;
    void MarkShapeDirty(Collider& c);
    void Rebuild(Collider& c);
    void ApplyPose(Collider& c);
    void RemovePairsOf(uint32_t slot);
    bool Accepts(const Collider& c, uint32_t layerMask, ColliderId exclude) const;
    void GatherCandidates(float lx, float ly, float ux, float uy);
    int OverlapShape(const b2Shape& shape, const b2Transform& xf, uint32_t layerMask,
                     ColliderId exclude, bool firstOnly, std::vector<ColliderId>* out,
                     ColliderId* first);
    int CastCircle(Vec2 origin, float radius, Vec2 direction, float distance, uint32_t layerMask,
                   bool firstOnly);

    std::unique_ptr<b2World> world_;
    std::vector<Collider> colliders_;
    std::vector<uint32_t> freeSlots_;
    std::vector<uint32_t> dirty_;
    uint32_t nextCreation_ = 1;
    uint32_t movesSinceFlush_ = 0;
    PoseSource* poseSource_ = nullptr;
    LayerCollisionMatrix matrix_;

    // Reused buffers: candidates from the broadphase, hits, pairs of this and last pass.
    std::vector<b2Fixture*> candidates_;
    std::vector<PhysicsHit> hits_;
    std::vector<ColliderId> ids_;
    struct Pair {
        uint64_t key;  // creation order of a (high) and b (low)
        ColliderId a, b;
    };
    std::vector<Pair> pairs_, newPairs_;
    std::vector<TriggerEvent> events_, pendingExits_;
};

}  // namespace hw
