/*
 * Keeps colliders in reusable slots, mirrors each as a static Box2D body and answers ray, cast,
 * overlap and trigger questions. Setters only record changes and put the slot in dirty_; Sync,
 * which queries and the trigger pass run first, pulls in component poses and then moves bodies or
 * rebuilds fixtures. Queries take candidates from Box2D's tree, filter them with Accepts and test
 * the exact shapes. Fixtures and bodies carry the slot number, which leads back to the collider.
 * The candidate, hit and id vectors are shared scratch, so one query's contents last only until
 * the next.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include <box2d/b2_distance.h>
#include <box2d/box2d.h>
#include <spdlog/spdlog.h>

#include "engine/physics/PolygonDecomposition.h"

namespace hw {
namespace {

b2Vec2 B(Vec2 v) {
    return {v.x, v.y};
}
Vec2 V(b2Vec2 v) {
    return {v.x, v.y};
}

// Linear part of a pose expressed in the body's frame (rotation taken out), applied to the
// authored shape. Box2D transforms are rigid, so scale and shear are baked into the shape.
struct Linear {
    // The columns are (a, b) and (c, d): the images of the unit x and y axes.
    float a = 1, b = 0, c = 0, d = 1;
    Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y, b * p.x + d * p.y}; }
    bool Near(const Linear& o) const {
        constexpr float eps = 1e-6f;
        return std::fabs(a - o.a) <= eps && std::fabs(b - o.b) <= eps &&
               std::fabs(c - o.c) <= eps && std::fabs(d - o.d) <= eps;
    }
};

bool Finite(Vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

// Fills a Box2D polygon from a convex outline without b2PolygonShape::Set: Set welds points
// closer than half a linear slop and replaces anything it cannot hull by a 1 x 1 box, which
// would turn a collider shrunk to a sliver into a large solid block. Returns false for a
// piece too thin to have edge normals; the caller leaves it out.
bool MakeConvex(b2PolygonShape& shape, const Vec2* pts, int n, const Linear& k) {
    constexpr float kMinEdge = 1e-6f;
    b2Vec2 v[b2_maxPolygonVertices];
    // Counts the corners kept. A corner that coincides with the one kept before it is dropped, and
    // the loop stops at the array's capacity.
    int m = 0;
    for (int i = 0; i < n && m < b2_maxPolygonVertices; ++i) {
        b2Vec2 q = B(k.Apply(pts[i]));
        if (m > 0 && (q - v[m - 1]).LengthSquared() <= kMinEdge * kMinEdge) continue;
        v[m++] = q;
    }
    while (m > 1 && (v[m - 1] - v[0]).LengthSquared() <= kMinEdge * kMinEdge) --m;
    // A box of size (0, 2) has corners (0,-1), (0,-1), (0,1), (0,1); dropping repeats leaves two,
    // so it yields no piece.
    if (m < 3) return false;
    // The sum of cross products is twice the signed area: positive for counter-clockwise corners,
    // negative for clockwise ones, and not finite if some corner is not.
    float area = 0;
    for (int i = 0; i < m; ++i) area += b2Cross(v[i], v[(i + 1) % m]);
    if (!std::isfinite(area) || std::fabs(area) <= 1e-10f) return false;
    if (area < 0) std::reverse(v, v + m);  // a mirrored pose flips the winding
    b2Vec2 centroid(0, 0);
    for (int i = 0; i < m; ++i) {
        b2Vec2 e = v[(i + 1) % m] - v[i];
        float len = e.Length();
        if (len <= kMinEdge) return false;
        shape.m_vertices[i] = v[i];
        // Turning an edge clockwise by 90 degrees points out of the shape only when the corners
        // run counter-clockwise, so the reversal above has to come first. An edge (2, 0) along the
        // bottom gives the normal (0, -1).
        shape.m_normals[i] = b2Vec2(e.y / len, -e.x / len);
        centroid += v[i];
    }
    shape.m_count = m;
    shape.m_centroid = (1.0f / static_cast<float>(m)) * centroid;
    shape.m_radius = 0;  // exact surfaces: no skin in overlap and cast tests
    return true;
}

}  // namespace

// One slot's record: the authored shape, the last pose asked for and what is currently baked into
// the Box2D body. Slots are reused, so the generation tells old ids from new ones, while the
// creation number gives the order used for ties and sorting.
struct PhysicsWorld::Collider {
    uint32_t generation = 0;
    uint32_t creation = 0;
    bool alive = false;
    bool enabled = true;
    bool isTrigger = false;
    // Means the fixtures no longer match the authored shape. It is separate from queued, because a
    // plain move needs a sync but no rebuild.
    bool shapeDirty = true;
    // True while the slot is listed in dirty_, so that several changes before a sync add it once.
    bool queued = false;
    int layer = 0;
    ColliderShape shape = ColliderShape::Box;
    Vec2 offset;
    Vec2 size{1, 1};
    float radius = 0.5f;
    bool loop = false;
    std::vector<Vec2> points;
    // Cached because it depends on the points alone: a new offset or pose reuses the pieces, and
    // SetPoints clears them.
    std::vector<std::vector<Vec2>> convex;  // polygon pieces in authored space
    Mat2D pose;
    // The linear part the current fixtures were built with.
    Linear linear;
    float angle = 0;  // of the last applied pose
    bool applied = false;
    // The raw matrix entries of the last applied pose, compared exactly to recognise a pure
    // translation.
    float appliedA = 1, appliedB = 0, appliedC = 0, appliedD = 1;
    // The number of fixtures built; 0 when the shape is too small or thin to touch anything.
    int pieces = 0;
    b2Body* body = nullptr;
    void* user = nullptr;
    // Colliders with the same non-zero group never form a trigger pair.
    uint32_t bodyGroup = 0;
};

// Collects every fixture whose fat AABB meets the query box.
class PhysicsWorld::AabbCollector : public b2QueryCallback {
  public:
    explicit AabbCollector(std::vector<b2Fixture*>& out) : out_(out) {}
    bool ReportFixture(b2Fixture* fixture) override {
        out_.push_back(fixture);
        return true;
    }

  private:
    std::vector<b2Fixture*>& out_;
};

// Keeps the nearest accepted ray hit, ties going to the collider created first.
class PhysicsWorld::RayCollector : public b2RayCastCallback {
  public:
    RayCollector(PhysicsWorld& w, uint32_t mask) : world_(w), mask_(mask) {}
    float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal,
                        float fraction) override {
        uint32_t slot = static_cast<uint32_t>(fixture->GetUserData().pointer);
        const Collider& c = world_.colliders_[slot];
        if (!world_.Accepts(c, mask_, {})) return -1.0f;  // ignore, keep the segment
        // Box2D reports fixtures in tree order, not by distance, so each hit is compared with the
        // best so far. With a hit at 0.5 from creation 7 held, another at 0.5 from creation 3
        // replaces it, and one from creation 9 does not.
        if (found &&
            (fraction > bestFraction || (fraction == bestFraction && c.creation >= bestCreation)))
            return bestFraction;
        found = true;
        bestFraction = fraction;
        bestCreation = c.creation;
        hit.collider = {slot, c.generation};
        hit.userData = c.user;
        hit.point = V(point);
        hit.normal = V(normal);
        // Clip to this hit, inclusive, so later equal-distance hits can still win a tie.
        return fraction;
    }
    bool found = false;
    float bestFraction = 1;
    uint32_t bestCreation = 0;
    PhysicsHit hit;

  private:
    PhysicsWorld& world_;
    uint32_t mask_;
};

// Gravity is zero and the bodies are static, so Box2D serves for its tree and shape tests and
// simulates nothing. The reserved sizes are starting capacities, not limits.
PhysicsWorld::PhysicsWorld() : world_(std::make_unique<b2World>(b2Vec2(0, 0))) {
    colliders_.reserve(64);
    candidates_.reserve(256);
    hits_.reserve(64);
    ids_.reserve(64);
    pairs_.reserve(64);
    newPairs_.reserve(64);
    events_.reserve(64);
    pendingExits_.reserve(16);
}

// Defined here because destroying the slots needs the complete Collider type.
PhysicsWorld::~PhysicsWorld() = default;

// Returns null for a null id, a free slot or an outdated generation. The pointer lasts only until
// Create grows the slot vector.
PhysicsWorld::Collider* PhysicsWorld::Get(ColliderId id) {
    if (id.index >= colliders_.size()) return nullptr;
    Collider& c = colliders_[id.index];
    return c.alive && c.generation == id.generation ? &c : nullptr;
}

const PhysicsWorld::Collider* PhysicsWorld::Get(ColliderId id) const {
    return const_cast<PhysicsWorld*>(this)->Get(id);
}

// Takes the slot freed last, or appends one, and makes an empty body for it. No fixture exists
// until the next Sync, so later setters can still change the shape at no extra cost.
ColliderId PhysicsWorld::Create(const ColliderDef& def) {
    uint32_t slot;
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        slot = static_cast<uint32_t>(colliders_.size());
        colliders_.emplace_back();
    }
    Collider& c = colliders_[slot];
    // Read before the record is reset, since the count must go on across reuse. If slot 3 had
    // generation 1, the new id is {3, 2} and an old {3, 1} no longer resolves.
    uint32_t generation = c.generation + 1;
    c = Collider{};
    c.generation = generation;
    c.creation = nextCreation_++;
    c.alive = true;
    c.isTrigger = def.isTrigger;
    // Keeps the layer within 0..31, which Accepts relies on when it shifts a mask by it: 40
    // becomes 31 and -1 becomes 0. SetLayer differs, in that it refuses such a value and keeps the
    // old layer.
    c.layer = std::clamp(def.layer, 0, LayerMask::kLayerCount - 1);
    if (def.layer != c.layer) spdlog::warn("PhysicsWorld: layer {} out of range 0..31", def.layer);
    c.shape = def.shape;
    c.offset = def.offset;
    c.size = def.size;
    c.radius = def.radius;
    c.loop = def.loop;
    c.points = def.points;
    c.pose = def.pose;
    c.user = def.userData;
    c.bodyGroup = def.body;

    b2BodyDef bd;
    bd.type = b2_staticBody;
    bd.userData.pointer = slot;
    c.body = world_->CreateBody(&bd);
    MarkShapeDirty(c);
    return {slot, c.generation};
}

void PhysicsWorld::Destroy(ColliderId id) {
    Collider* c = Get(id);
    if (!c) return;
    // Done while the slot still belongs to this collider; once the slot is reused, its pairs could
    // no longer be told apart by slot number.
    RemovePairsOf(id.index);
    world_->DestroyBody(c->body);
    c->body = nullptr;
    // The slot may still be listed in dirty_; Sync skips it there because it is not alive.
    c->alive = false;
    c->points.clear();
    c->convex.clear();
    freeSlots_.push_back(id.index);
}

bool PhysicsWorld::IsAlive(ColliderId id) const {
    return Get(id) != nullptr;
}

// The body and its fixtures stay in the tree and the flag alone hides them from queries, so
// switching is cheap. Disabling ends the collider's pairs at once; enabling finds new ones in the
// next trigger pass.
void PhysicsWorld::SetEnabled(ColliderId id, bool enabled) {
    Collider* c = Get(id);
    if (!c || c->enabled == enabled) return;
    c->enabled = enabled;
    if (!enabled) RemovePairsOf(id.index);
}

bool PhysicsWorld::IsEnabled(ColliderId id) const {
    const Collider* c = Get(id);
    return c && c->enabled;
}

// The slot number comes from the address, so the argument must be an element of colliders_ and not
// a copy.
void PhysicsWorld::MarkShapeDirty(Collider& c) {
    c.shapeDirty = true;
    if (!c.queued) {
        c.queued = true;
        dirty_.push_back(static_cast<uint32_t>(&c - colliders_.data()));
    }
}

void PhysicsWorld::SetPose(ColliderId id, const Mat2D& pose) {
    Collider* c = Get(id);
    if (!c) return;
    const Mat2D& p = c->pose;
    // An exact comparison, so an unchanged pose costs no sync work while even the smallest real
    // move is kept.
    if (p.a == pose.a && p.b == pose.b && p.c == pose.c && p.d == pose.d && p.tx == pose.tx &&
        p.ty == pose.ty)
        return;
    c->pose = pose;
    // Only queued, not marked shape-dirty: ApplyPose decides whether the new pose needs other
    // fixtures.
    if (!c->queued) {
        c->queued = true;
        dirty_.push_back(id.index);
    }
}

void PhysicsWorld::SetOffset(ColliderId id, Vec2 offset) {
    if (Collider* c = Get(id); c && !(c->offset == offset)) {
        c->offset = offset;
        MarkShapeDirty(*c);
    }
}

void PhysicsWorld::SetBoxSize(ColliderId id, Vec2 size) {
    if (Collider* c = Get(id); c && !(c->size == size)) {
        c->size = size;
        MarkShapeDirty(*c);
    }
}

void PhysicsWorld::SetCircleRadius(ColliderId id, float radius) {
    if (Collider* c = Get(id); c && c->radius != radius) {
        c->radius = radius;
        MarkShapeDirty(*c);
    }
}

void PhysicsWorld::SetPoints(ColliderId id, std::span<const Vec2> points, bool loop) {
    if (Collider* c = Get(id)) {
        c->points.assign(points.begin(), points.end());
        c->loop = loop;
        // An empty cache is what makes the next Rebuild split the outline again.
        c->convex.clear();
        MarkShapeDirty(*c);
    }
}

void PhysicsWorld::SetLayer(ColliderId id, int layer) {
    if (layer < 0 || layer >= LayerMask::kLayerCount) {
        spdlog::warn("PhysicsWorld: layer {} out of range 0..31", layer);
        return;
    }
    // Takes effect without a sync, because the layer is read from here at each query and is not
    // stored in the fixtures.
    if (Collider* c = Get(id)) c->layer = layer;
}

void PhysicsWorld::SetTrigger(ColliderId id, bool isTrigger) {
    // No pair is touched here. If neither side is a trigger any more, the next pass does not find
    // the pair and reports its Exit.
    if (Collider* c = Get(id)) c->isTrigger = isTrigger;
}

void PhysicsWorld::SetUserData(ColliderId id, void* userData) {
    if (Collider* c = Get(id)) c->user = userData;
}

void PhysicsWorld::SetBody(ColliderId id, uint32_t body) {
    if (Collider* c = Get(id)) c->bodyGroup = body;
}

void* PhysicsWorld::UserData(ColliderId id) const {
    const Collider* c = Get(id);
    return c ? c->user : nullptr;
}

int PhysicsWorld::Layer(ColliderId id) const {
    const Collider* c = Get(id);
    return c ? c->layer : -1;
}

bool PhysicsWorld::IsTrigger(ColliderId id) const {
    const Collider* c = Get(id);
    return c && c->isTrigger;
}

uint32_t PhysicsWorld::CreationOrder(ColliderId id) const {
    const Collider* c = Get(id);
    return c ? c->creation : 0;
}

int PhysicsWorld::PieceCount(ColliderId id) {
    // The count is set by Rebuild, so pending changes must be applied before it is read.
    Sync();
    const Collider* c = Get(id);
    return c ? c->pieces : 0;
}

// --- synchronisation ---------------------------------------------------------

void PhysicsWorld::Sync() {
    // Comes first because the source answers by calling setters such as SetPose, which fill the
    // list worked through below.
    if (poseSource_) poseSource_->SyncPoses(*this);
    for (size_t i = 0; i < dirty_.size(); ++i) {
        Collider& c = colliders_[dirty_[i]];
        c.queued = false;
        if (c.alive) ApplyPose(c);
    }
    dirty_.clear();
    // Box2D's broadphase buffers every proxy that leaves its fat box until a step looks for
    // new contacts; flush it now and then so the buffer stays bounded. Static bodies make no
    // contacts, so this step only empties the buffer.
    if (movesSinceFlush_ > 1024) {
        world_->Step(0, 0, 0);
        movesSinceFlush_ = 0;
    }
}

// Splits the pose into a rotation and translation for the body and a remainder for the shape. The
// remainder is rebaked only when it changes, so moving or turning a collider normally keeps its
// fixtures.
void PhysicsWorld::ApplyPose(Collider& c) {
    const Mat2D& m = c.pose;
    // A shape change that was pending stays marked, and is built when a finite pose arrives.
    if (!std::isfinite(m.a) || !std::isfinite(m.b) || !std::isfinite(m.c) || !std::isfinite(m.d) ||
        !std::isfinite(m.tx) || !std::isfinite(m.ty)) {
        spdlog::warn("PhysicsWorld: collider {} has a non-finite pose; left where it was",
                     c.creation);
        return;
    }
    // Most moves are pure translations: keep the angle and baked shape of the last pose.
    const bool sameLinear = c.applied && m.a == c.appliedA && m.b == c.appliedB &&
                            m.c == c.appliedC && m.d == c.appliedD;
    if (!sameLinear) {
        // The direction of the mapped x axis becomes the body's angle. A pose mirrored in x, with
        // a = -1 and d = 1, gives 180 degrees and leaves a flip in y for the shape: k.a = 1, k.d =
        // -1.
        float angle = std::atan2(m.b, m.a);
        if (m.a == 0 && m.b == 0) angle = std::atan2(-m.c, m.d);  // zero x scale
        float cs = std::cos(angle), sn = std::sin(angle);
        Linear k;  // R(-angle) * L
        // For a quarter turn with scale 2 the pose has a = 0, b = 2, c = -2, d = 0. With cos 0 and
        // sin 1 this gives k = (2, 0, 0, 2): pure scale, with the turn left to the body.
        k.a = cs * m.a + sn * m.b;
        k.b = -sn * m.a + cs * m.b;
        k.c = cs * m.c + sn * m.d;
        k.d = -sn * m.c + cs * m.d;
        // Rounding in the sine and cosine changes k slightly on each turn, and the tolerance keeps
        // that from causing a rebuild. The comparison is with the last baked value, so small
        // changes cannot add up unnoticed.
        if (!k.Near(c.linear)) {
            c.linear = k;
            c.shapeDirty = true;
        }
        c.angle = angle;
        c.applied = true;
        c.appliedA = m.a, c.appliedB = m.b, c.appliedC = m.c, c.appliedD = m.d;
    }
    // Moves the body before any rebuild, so new fixtures enter the tree at their final place.
    c.body->SetTransform(b2Vec2(m.tx, m.ty), c.angle);
    ++movesSinceFlush_;
    if (c.shapeDirty) Rebuild(c);
}

// Replaces all the body's fixtures by ones made from the authored shape, the offset and the
// current linear part. It needs c.linear to be up to date, so ApplyPose calls it last.
void PhysicsWorld::Rebuild(Collider& c) {
    c.shapeDirty = false;
    while (b2Fixture* f = c.body->GetFixtureList()) c.body->DestroyFixture(f);
    c.pieces = 0;
    const uint32_t slot = static_cast<uint32_t>(&c - colliders_.data());
    b2FixtureDef fd;
    fd.userData.pointer = slot;
    // CreateFixture clones the shape, so the local shapes below may go out of scope afterwards.
    auto add = [&](const b2Shape& shape) {
        fd.shape = &shape;
        c.body->CreateFixture(&fd);
        ++c.pieces;
    };
    const Linear& k = c.linear;
    switch (c.shape) {
        case ColliderShape::Box: {
            // Half extents, with the sign dropped, so a negative size acts like the positive one.
            // Size (2, 1) at offset (3, 0) spans (2, -0.5) to (4, 0.5) before the pose is applied.
            Vec2 h{std::fabs(c.size.x) * 0.5f, std::fabs(c.size.y) * 0.5f};
            Vec2 corners[4] = {c.offset + Vec2{-h.x, -h.y}, c.offset + Vec2{h.x, -h.y},
                               c.offset + Vec2{h.x, h.y}, c.offset + Vec2{-h.x, h.y}};
            b2PolygonShape poly;
            if (MakeConvex(poly, corners, 4, k)) add(poly);
            break;
        }
        case ColliderShape::Circle: {
            // The lengths of the pose's two columns are the axis scales. With scales 2 and 3, a
            // radius of 0.5 becomes 1.5.
            float sx = std::hypot(c.pose.a, c.pose.b), sy = std::hypot(c.pose.c, c.pose.d);
            float r = c.radius * std::max(sx, sy);
            // Written as a negated comparison so that a NaN radius is refused too, along with zero
            // and negative ones.
            if (!(r > 1e-6f)) break;  // a circle shrunk to nothing touches nothing
            b2CircleShape circle;
            // The centre goes through the full linear part, although the radius takes only the
            // larger scale; a stretched pose moves an offset circle but does not flatten it.
            circle.m_p = B(k.Apply(c.offset));
            circle.m_radius = r;
            add(circle);
            break;
        }
        case ColliderShape::Polygon: {
            // The split runs only when no pieces are cached; fewer than three points make no
            // outline.
            if (c.convex.empty() && c.points.size() >= 3) {
                bool complete = true;
                c.convex = DecomposeConvex(c.points, b2_maxPolygonVertices, &complete);
                if (!complete)
                    spdlog::warn(
                        "PhysicsWorld: polygon collider {} crosses itself; only part "
                        "of it collides",
                        c.creation);
            }
            Vec2 shifted[b2_maxPolygonVertices];
            for (const auto& piece : c.convex) {
                // Bounds the copy by the size of the fixed buffer.
                int n = static_cast<int>(std::min<size_t>(piece.size(), b2_maxPolygonVertices));
                for (int i = 0; i < n; ++i) shifted[i] = piece[i] + c.offset;
                b2PolygonShape poly;
                if (MakeConvex(poly, shifted, n, k)) add(poly);
            }
            break;
        }
        case ColliderShape::Edge: {
            size_t n = c.points.size();
            // Four points give 3 segments, or 4 when looped. Two points give one even when looped,
            // since the way back would be the same segment; fewer give none.
            size_t segments = n < 2 ? 0 : (c.loop && n > 2 ? n : n - 1);
            for (size_t i = 0; i < segments; ++i) {
                Vec2 p0 = k.Apply(c.points[i] + c.offset);
                Vec2 p1 = k.Apply(c.points[(i + 1) % n] + c.offset);
                // The limit is a squared length, so it drops segments up to 1e-6 long.
                if (!Finite(p0) || !Finite(p1) || (p1 - p0).SqrLength() <= 1e-12f) continue;
                b2EdgeShape edge;
                edge.SetTwoSided(B(p0), B(p1));
                // Replaces the skin an edge shape has by default, so that tests meet the line
                // itself.
                edge.m_radius = 0;
                add(edge);
            }
            break;
        }
    }
}

// --- queries -----------------------------------------------------------------

bool PhysicsWorld::Accepts(const Collider& c, uint32_t layerMask, ColliderId exclude) const {
    // The filter shared by the queries and the trigger pass. The layer was kept within 0..31 when
    // stored, so the shift is valid.
    if (!c.alive || !c.enabled || !((layerMask >> c.layer) & 1u)) return false;
    // Both slot and generation must match, so an outdated id does not exclude the slot's new
    // owner. The null id's index is no real slot and excludes nobody.
    return !(exclude.index == static_cast<uint32_t>(&c - colliders_.data()) &&
             exclude.generation == c.generation);
}

// Gives a superset: the tree's boxes are padded and disabled colliders are still in it, so callers
// must filter and test. A collider made of several pieces can appear several times.
void PhysicsWorld::GatherCandidates(float lx, float ly, float ux, float uy) {
    candidates_.clear();
    b2AABB box;
    box.lowerBound.Set(lx, ly);
    box.upperBound.Set(ux, uy);
    AabbCollector collector(candidates_);
    world_->QueryAABB(&collector, box);
}

PhysicsHit PhysicsWorld::Raycast(Vec2 origin, Vec2 direction, float distance, uint32_t layerMask) {
    Sync();
    PhysicsHit result;
    if (!Finite(origin) || !Finite(direction) || std::isnan(distance)) return result;
    // An infinite distance becomes kMaxQueryDistance, which keeps the end point finite, and a
    // negative one becomes 0.
    distance = std::clamp(distance, 0.0f, kMaxQueryDistance);
    Vec2 dir = direction.Normalized();

    // Starting inside: the first such collider in creation order, at distance 0.
    GatherCandidates(origin.x, origin.y, origin.x, origin.y);
    uint32_t bestCreation = UINT32_MAX;
    for (b2Fixture* f : candidates_) {
        uint32_t slot = static_cast<uint32_t>(f->GetUserData().pointer);
        const Collider& c = colliders_[slot];
        // Skipping later-created colliders before the point test gives the same winner as sorting,
        // with fewer tests.
        if (!Accepts(c, layerMask, {}) || c.creation >= bestCreation) continue;
        // An edge has no inside, so a ray cannot start in one.
        if (f->GetType() == b2Shape::e_edge || !f->TestPoint(B(origin))) continue;
        bestCreation = c.creation;
        result.collider = {slot, c.generation};
        result.userData = c.user;
    }
    if (result) {
        // Distance and fraction keep their default of 0.
        result.point = origin;
        result.normal = -dir;
        return result;
    }
    // Box2D's ray cast needs a segment of positive length. The inside test above has already been
    // made, so a zero-length ray still finds what it starts in.
    if (distance <= 0 || dir == Vec2{}) return result;

    RayCollector collector(*this, layerMask);
    world_->RayCast(&collector, B(origin), B(origin + dir * distance));
    if (!collector.found) return result;
    result = collector.hit;
    result.fraction = collector.bestFraction;
    // The fraction refers to the clamped distance: 0.25 of a ray of length 10 is 2.5.
    result.distance = collector.bestFraction * distance;
    return result;
}

// Leaves its hits in hits_ and returns their number. It does not sync, so callers do that first.
// With firstOnly it keeps just the best hit; otherwise it collects one per piece and reduces them
// at the end.
int PhysicsWorld::CastCircle(Vec2 origin, float radius, Vec2 direction, float distance,
                             uint32_t layerMask, bool firstOnly) {
    hits_.clear();
    if (!Finite(origin) || !Finite(direction) || std::isnan(distance) || std::isnan(radius))
        return 0;
    distance = std::clamp(distance, 0.0f, kMaxQueryDistance);
    radius = std::max(radius, 0.0f);
    Vec2 dir = direction.Normalized();
    // Without a direction the cast turns into an overlap test at the origin.
    if (dir == Vec2{}) distance = 0;
    Vec2 end = origin + dir * distance;
    b2AABB sweep;
    // The box around the whole sweep: from (0, 0) to (10, 0) with radius 1 it spans (-1, -1) to
    // (11, 1).
    sweep.lowerBound.Set(std::min(origin.x, end.x) - radius, std::min(origin.y, end.y) - radius);
    sweep.upperBound.Set(std::max(origin.x, end.x) + radius, std::max(origin.y, end.y) + radius);
    GatherCandidates(sweep.lowerBound.x, sweep.lowerBound.y, sweep.upperBound.x,
                     sweep.upperBound.y);

    b2CircleShape circle;
    circle.m_radius = radius;
    b2Transform start(B(origin), b2Rot(0));
    float bestDistance = INFINITY;
    uint32_t bestCreation = UINT32_MAX;

    for (b2Fixture* f : candidates_) {
        uint32_t slot = static_cast<uint32_t>(f->GetUserData().pointer);
        const Collider& c = colliders_[slot];
        // The second test uses the fixture's own box, which is tighter than the padded one in the
        // tree. Index 0 is enough because the shapes built here have a single child each.
        if (!Accepts(c, layerMask, {}) || !b2TestOverlap(sweep, f->GetAABB(0))) continue;
        const b2Shape* shape = f->GetShape();
        const b2Transform& xf = f->GetBody()->GetTransform();
        PhysicsHit hit;
        hit.collider = {slot, c.generation};
        hit.userData = c.user;
        bool found = false;
        // Checked before the cast, so a collider already touched is reported at distance 0 with
        // the origin as its point.
        if (b2TestOverlap(&circle, 0, shape, 0, start, xf)) {
            hit.point = origin;
            hit.normal = -dir;
            hit.distance = 0;
            found = true;
        } else if (distance > 0) {
            // b2ShapeCast pads each shape to at least a polygon skin and stops one skin
            // short of contact; give the moving circle the difference so the contact is
            // where the surfaces meet.
            const float realA = shape->m_radius;
            const float paddedA = std::max(realA, b2_polygonRadius);
            b2ShapeCastInput in;
            in.proxyA.Set(shape, 0);
            in.proxyB.Set(&circle, 0);
            // The cast stops at a core distance of paddedA plus this radius minus one skin, which
            // comes to realA + radius. For a moving radius of 0.5, a box with realA 0 gets 0.5,
            // and a circle with realA 0.5 gets 0.5 plus the skin.
            in.proxyB.m_radius = realA + radius + b2_polygonRadius - paddedA;
            in.transformA = xf;
            in.transformB = start;
            in.translationB = B(dir * distance);
            b2ShapeCastOutput out;
            if (b2ShapeCast(&out, &in)) {
                hit.normal = V(out.normal);
                // The cast returns a point on the padded surface, so it is moved back along the
                // normal to the real one.
                hit.point = V(out.point) - hit.normal * (paddedA - realA);
                hit.distance = out.lambda * distance;
                found = true;
            } else {
                // Starting within the cast's tolerance of the surface counts as an initial
                // overlap there; it is a hit only when moving towards the collider.
                b2DistanceInput di;
                di.proxyA.Set(shape, 0);
                di.proxyB.Set(&circle, 0);
                di.transformA = xf;
                di.transformB = start;
                // Distances are measured between the cores, and the radii are added by hand in the
                // comparison below.
                di.useRadii = false;
                b2SimplexCache cache;
                cache.count = 0;
                b2DistanceOutput dout;
                b2Distance(&dout, &cache, &di);
                Vec2 toShape = V(dout.pointA - dout.pointB);
                if (dout.distance <= realA + radius + b2_linearSlop &&
                    Vec2::Dot(toShape, dir) > 0) {
                    hit.point = V(dout.pointA);
                    hit.normal = (-toShape).Normalized();
                    hit.distance = 0;
                    found = true;
                }
            }
        }
        if (!found) continue;
        hit.fraction = distance > 0 ? hit.distance / distance : 0;
        if (firstOnly) {
            // Candidates come in no useful order, so equal distances are decided by creation
            // number.
            if (hit.distance < bestDistance ||
                (hit.distance == bestDistance && c.creation < bestCreation)) {
                bestDistance = hit.distance;
                bestCreation = c.creation;
                if (hits_.empty())
                    hits_.push_back(hit);
                else
                    hits_[0] = hit;
            }
        } else {
            hits_.push_back(hit);
        }
    }
    if (firstOnly) return static_cast<int>(hits_.size());

    // One hit per collider (its nearest piece), then by distance and creation.
    auto creation = [this](const PhysicsHit& h) { return colliders_[h.collider.index].creation; };
    // Sorting by collider first puts its pieces side by side, nearest first, which is what unique
    // needs. If A was hit at 3 and 2 and B at 1, this gives A2, A3, B1, unique leaves A2, B1, and
    // the second sort gives B1, A2.
    std::sort(hits_.begin(), hits_.end(), [&](const PhysicsHit& x, const PhysicsHit& y) {
        uint32_t cx = creation(x), cy = creation(y);
        return cx != cy ? cx < cy : x.distance < y.distance;
    });
    hits_.erase(std::unique(hits_.begin(), hits_.end(),
                            [](const PhysicsHit& x, const PhysicsHit& y) {
                                return x.collider == y.collider;
                            }),
                hits_.end());
    std::sort(hits_.begin(), hits_.end(), [&](const PhysicsHit& x, const PhysicsHit& y) {
        return x.distance != y.distance ? x.distance < y.distance : creation(x) < creation(y);
    });
    return static_cast<int>(hits_.size());
}

PhysicsHit PhysicsWorld::CircleCast(Vec2 origin, float radius, Vec2 direction, float distance,
                                    uint32_t layerMask) {
    Sync();
    return CastCircle(origin, radius, direction, distance, layerMask, true) > 0 ? hits_[0]
                                                                                : PhysicsHit{};
}

int PhysicsWorld::CircleCastAll(Vec2 origin, float radius, Vec2 direction, float distance,
                                uint32_t layerMask, std::vector<PhysicsHit>& out) {
    Sync();
    out.clear();
    CastCircle(origin, radius, direction, distance, layerMask, false);
    // Copied out, because the next cast overwrites hits_.
    out.insert(out.end(), hits_.begin(), hits_.end());
    return static_cast<int>(out.size());
}

// Runs in one of two modes: firstOnly writes the earliest-created match to first and never touches
// out, while the other mode fills out and never touches first. The unused pointer may therefore be
// null. Callers sync beforehand.
int PhysicsWorld::OverlapShape(const b2Shape& shape, const b2Transform& xf, uint32_t layerMask,
                               ColliderId exclude, bool firstOnly, std::vector<ColliderId>* out,
                               ColliderId* first) {
    b2AABB box;
    shape.ComputeAABB(&box, xf, 0);
    GatherCandidates(box.lowerBound.x, box.lowerBound.y, box.upperBound.x, box.upperBound.y);
    ids_.clear();
    uint32_t bestCreation = UINT32_MAX;
    for (b2Fixture* f : candidates_) {
        uint32_t slot = static_cast<uint32_t>(f->GetUserData().pointer);
        const Collider& c = colliders_[slot];
        if (!Accepts(c, layerMask, exclude)) continue;
        // A later-created collider cannot win, so the costlier tests are skipped for it.
        if (firstOnly && c.creation >= bestCreation) continue;
        if (!b2TestOverlap(box, f->GetAABB(0))) continue;
        if (!b2TestOverlap(&shape, 0, f->GetShape(), 0, xf, f->GetBody()->GetTransform())) continue;
        if (firstOnly) {
            bestCreation = c.creation;
            *first = {slot, c.generation};
        } else {
            ids_.push_back({slot, c.generation});
        }
    }
    // The start value doubles as the sign that nothing was found; first is then left as the caller
    // set it.
    if (firstOnly) return bestCreation == UINT32_MAX ? 0 : 1;
    auto creation = [this](ColliderId id) { return colliders_[id.index].creation; };
    // Creation numbers differ between colliders, so sorting by them also groups the pieces of one
    // collider, and unique then leaves a single id for each.
    std::sort(ids_.begin(), ids_.end(),
              [&](ColliderId x, ColliderId y) { return creation(x) < creation(y); });
    ids_.erase(std::unique(ids_.begin(), ids_.end()), ids_.end());
    out->clear();
    out->insert(out->end(), ids_.begin(), ids_.end());
    return static_cast<int>(out->size());
}

ColliderId PhysicsWorld::OverlapCircle(Vec2 point, float radius, uint32_t layerMask,
                                       ColliderId exclude) {
    Sync();
    ColliderId first;
    // The negated comparison rejects NaN as well as negative radii. A radius of 0 is allowed and
    // tests a point.
    if (!Finite(point) || !(radius >= 0)) return first;
    b2CircleShape circle;
    circle.m_radius = radius;
    b2Transform xf(B(point), b2Rot(0));
    OverlapShape(circle, xf, layerMask, exclude, true, nullptr, &first);
    return first;
}

int PhysicsWorld::OverlapCircleAll(Vec2 point, float radius, uint32_t layerMask,
                                   std::vector<ColliderId>& out, ColliderId exclude) {
    Sync();
    out.clear();
    if (!Finite(point) || !(radius >= 0)) return 0;
    b2CircleShape circle;
    circle.m_radius = radius;
    b2Transform xf(B(point), b2Rot(0));
    return OverlapShape(circle, xf, layerMask, exclude, false, &out, nullptr);
}

namespace {
// A query box: SetAsBox keeps fixed axis normals, so even a zero-size box (a point or a
// segment) is a valid shape for the distance test.
b2PolygonShape QueryBox(Vec2 size) {
    b2PolygonShape box;
    // SetAsBox takes half extents; the sign of the size is dropped, as it is for box colliders.
    box.SetAsBox(std::fabs(size.x) * 0.5f, std::fabs(size.y) * 0.5f);
    // Removes the default polygon skin, which would make the box touch things slightly outside it.
    box.m_radius = 0;
    return box;
}
}  // namespace

ColliderId PhysicsWorld::OverlapBox(Vec2 point, Vec2 size, float angleDeg, uint32_t layerMask,
                                    ColliderId exclude) {
    Sync();
    ColliderId first;
    if (!Finite(point) || !Finite(size) || !std::isfinite(angleDeg)) return first;
    b2PolygonShape box = QueryBox(size);
    b2Transform xf(B(point), b2Rot(angleDeg * kDeg2Rad));
    OverlapShape(box, xf, layerMask, exclude, true, nullptr, &first);
    return first;
}

int PhysicsWorld::OverlapBoxAll(Vec2 point, Vec2 size, float angleDeg, uint32_t layerMask,
                                std::vector<ColliderId>& out, ColliderId exclude) {
    Sync();
    out.clear();
    if (!Finite(point) || !Finite(size) || !std::isfinite(angleDeg)) return 0;
    b2PolygonShape box = QueryBox(size);
    b2Transform xf(B(point), b2Rot(angleDeg * kDeg2Rad));
    return OverlapShape(box, xf, layerMask, exclude, false, &out, nullptr);
}

bool PhysicsWorld::OverlapPoint(ColliderId id, Vec2 point) {
    Sync();
    Collider* c = Get(id);
    if (!c || !c->enabled) return false;
    // Walks this collider's own fixtures and not the tree, so layers play no part. One piece
    // containing the point is enough.
    for (b2Fixture* f = c->body->GetFixtureList(); f; f = f->GetNext())
        if (f->GetType() != b2Shape::e_edge && f->TestPoint(B(point))) return true;
    return false;
}

// --- triggers ----------------------------------------------------------------

void PhysicsWorld::RemovePairsOf(uint32_t slot) {
    // The pair ends now, so that re-enabling before the next pass counts as a new entry.
    auto gone = [&](const Pair& p) { return p.a.index == slot || p.b.index == slot; };
    // The exits wait in their own list because this can run while a caller is still reading the
    // events of the last pass; adding to events_ could move them under that reader.
    for (const Pair& p : pairs_)
        if (gone(p)) pendingExits_.push_back({TriggerPhase::Exit, p.a, p.b});
    pairs_.erase(std::remove_if(pairs_.begin(), pairs_.end(), gone), pairs_.end());
}

// Finds the pairs overlapping now, then compares them with those of the last pass to produce
// Enter, Stay and Exit. The span points into events_ and lasts until the next call.
std::span<const TriggerEvent> PhysicsWorld::UpdateTriggers() {
    Sync();
    world_->Step(0, 0, 0);  // empties the broadphase move buffer once per frame
    movesSinceFlush_ = 0;

    newPairs_.clear();
    for (uint32_t slot = 0; slot < colliders_.size(); ++slot) {
        const Collider& t = colliders_[slot];
        if (!t.alive || !t.enabled || !t.isTrigger) continue;
        // The matrix row has one bit per layer, so it can serve as the layer mask for Accepts.
        const uint32_t allowed = matrix_.Row(t.layer);
        for (b2Fixture* tf = t.body->GetFixtureList(); tf; tf = tf->GetNext()) {
            const b2AABB& box = tf->GetAABB(0);
            GatherCandidates(box.lowerBound.x, box.lowerBound.y, box.upperBound.x,
                             box.upperBound.y);
            for (b2Fixture* of : candidates_) {
                uint32_t other = static_cast<uint32_t>(of->GetUserData().pointer);
                if (other == slot) continue;
                const Collider& o = colliders_[other];
                if (!Accepts(o, allowed, {})) continue;
                // Group 0 means no body, so two such colliders may still pair.
                if (t.bodyGroup != 0 && t.bodyGroup == o.bodyGroup) continue;
                // The tree holds padded boxes; the tight ones reject most candidates cheaply.
                if (!b2TestOverlap(box, of->GetAABB(0))) continue;
                if (!b2TestOverlap(tf->GetShape(), 0, of->GetShape(), 0, t.body->GetTransform(),
                                   o.body->GetTransform()))
                    continue;
                // Ordering by creation gives a pair the same key whichever side finds it, which
                // matters when both are triggers and each finds the other.
                bool tFirst = t.creation < o.creation;
                const Collider& lo = tFirst ? t : o;
                const Collider& hi = tFirst ? o : t;
                Pair p;
                // The earlier creation number fills the high half. Creations 3 and 7 give 3 * 2^32
                // + 7 = 12884901895, so sorting by key orders pairs by the first collider and then
                // the second.
                p.key = (static_cast<uint64_t>(lo.creation) << 32) | hi.creation;
                p.a = {tFirst ? slot : other, lo.generation};
                p.b = {tFirst ? other : slot, hi.generation};
                newPairs_.push_back(p);
            }
        }
    }
    auto byKey = [](const Pair& x, const Pair& y) { return x.key < y.key; };
    std::sort(newPairs_.begin(), newPairs_.end(), byKey);
    // Repeats come from colliders with several pieces and from pairs of two triggers.
    newPairs_.erase(std::unique(newPairs_.begin(), newPairs_.end(),
                                [](const Pair& x, const Pair& y) { return x.key == y.key; }),
                    newPairs_.end());

    events_.clear();
    // Exits recorded between passes come first, so a collider disabled and enabled again while
    // overlapping yields Exit and then Enter.
    events_.insert(events_.end(), pendingExits_.begin(), pendingExits_.end());
    pendingExits_.clear();
    size_t i = 0, j = 0;
    // Walks both sorted lists in step. With old keys 10, 20 and new keys 20, 30 it emits Exit for
    // 10, Stay for 20 and Enter for 30. The end-of-list tests come before the key comparisons so
    // that neither list is read past its end.
    while (i < pairs_.size() || j < newPairs_.size()) {
        if (j == newPairs_.size() || (i < pairs_.size() && pairs_[i].key < newPairs_[j].key)) {
            events_.push_back({TriggerPhase::Exit, pairs_[i].a, pairs_[i].b});
            ++i;
        } else if (i == pairs_.size() || newPairs_[j].key < pairs_[i].key) {
            events_.push_back({TriggerPhase::Enter, newPairs_[j].a, newPairs_[j].b});
            ++j;
        } else {
            events_.push_back({TriggerPhase::Stay, newPairs_[j].a, newPairs_[j].b});
            ++i;
            ++j;
        }
    }
    // The current pairs become the reference for the next pass, and the old vector is reused as
    // its buffer.
    pairs_.swap(newPairs_);
    return events_;
}

// --- debug -------------------------------------------------------------------

void PhysicsWorld::ForEachOutline(const std::function<void(Vec2, Vec2, bool)>& emit) {
    Sync();
    // The callback runs inside this loop, so it must not create or destroy colliders or change
    // shapes.
    for (const Collider& c : colliders_) {
        if (!c.alive || !c.enabled) continue;
        // Scale and shear are already in the fixtures, so this rigid transform is enough to reach
        // world space.
        const b2Transform& xf = c.body->GetTransform();
        for (const b2Fixture* f = c.body->GetFixtureList(); f; f = f->GetNext()) {
            const b2Shape* s = f->GetShape();
            if (s->GetType() == b2Shape::e_polygon) {
                auto* p = static_cast<const b2PolygonShape*>(s);
                for (int i = 0; i < p->m_count; ++i)
                    emit(V(b2Mul(xf, p->m_vertices[i])),
                         V(b2Mul(xf, p->m_vertices[(i + 1) % p->m_count])), c.isTrigger);
            } else if (s->GetType() == b2Shape::e_circle) {
                auto* ci = static_cast<const b2CircleShape*>(s);
                constexpr int kSides = 24;
                Vec2 centre = V(b2Mul(xf, ci->m_p));
                for (int i = 0; i < kSides; ++i) {
                    // Each of the 24 sides covers 15 degrees, and the last one ends at a full
                    // turn, which closes the outline.
                    float a0 = 2 * kPi * i / kSides, a1 = 2 * kPi * (i + 1) / kSides;
                    emit(centre + Vec2{std::cos(a0), std::sin(a0)} * ci->m_radius,
                         centre + Vec2{std::cos(a1), std::sin(a1)} * ci->m_radius, c.isTrigger);
                }
            } else if (s->GetType() == b2Shape::e_edge) {
                auto* e = static_cast<const b2EdgeShape*>(s);
                emit(V(b2Mul(xf, e->m_vertex1)), V(b2Mul(xf, e->m_vertex2)), c.isTrigger);
            }
        }
    }
}

}  // namespace hw
