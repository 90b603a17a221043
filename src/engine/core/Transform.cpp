/*
 * Setters store a local value and call MarkDirty, which bumps versions and flags the subtree;
 * localToWorldMatrix rebuilds flagged matrices on the next read, parents first. World setters
 * convert through the parent and end in the local setters, so change tracking has one path.
 * SetParent moves the object between child lists or scene roots before restoring its placement.
 * The change counter and the watched queue are static and unlocked, and const reads write the
 * cache, so use from several threads needs outside synchronisation.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace hw {

Mat2D Transform::LocalMatrix() const {
    // x/y turns foreshorten the other axis (flip effects); exactly 90 degrees collapses it.
    float sx = localScale_.x * std::cos(localEuler_.y * kDeg2Rad);
    // With a y scale of 2, an x angle of 60 degrees gives about 1 and 180 degrees gives -2, a
    // mirror.
    float sy = localScale_.y * std::cos(localEuler_.x * kDeg2Rad);
    return Mat2D::TRS(localPosition_.xy(), localEuler_.z, {sx, sy});
}

Transform::~Transform() {
    // The static queue holds raw pointers, so a queued transform must leave it before its memory
    // goes. The flag spares the others a linear search.
    if (queued_) std::erase(changedWatched_, this);
}

void Transform::ClearChangedWatched() {
    // queued_ must be true exactly while the transform is in the list; left set, it would keep
    // later changes from being queued.
    for (Transform* t : changedWatched_) t->queued_ = false;
    changedWatched_.clear();
}

void Transform::MarkDirty() {
    // Counts visited transforms, not edits: moving a clean parent with two clean leaf children
    // adds 3.
    ++changeCounter_;
    // Comes before the early return below, so a transform still dirty after the queue was cleared
    // is queued again.
    if (watched_ && !queued_) {
        queued_ = true;
        changedWatched_.push_back(this);
    }
    // Invariant: a dirty transform has only dirty descendants, so the walk stops there.
    if (dirty_) {
        ++version_;
        return;
    }
    dirty_ = true;
    ++version_;
    for (Transform* c : children_) c->MarkDirty();
}

const Mat2D& Transform::localToWorldMatrix() const {
    if (dirty_) {
        // The recursion cleans the parent first, which keeps the rule that a clean transform has
        // no dirty ancestor.
        world_ = parent_ ? parent_->localToWorldMatrix() * LocalMatrix() : LocalMatrix();
        dirty_ = false;
    }
    return world_;
}

void Transform::SetLocalPosition(Vec3 p) {
    if (p == localPosition_) return;
    localPosition_ = p;
    MarkDirty();
}

void Transform::SetLocalEulerAngles(Vec3 e) {
    if (e == localEuler_) return;
    localEuler_ = e;
    MarkDirty();
}

void Transform::SetLocalRotationZ(float deg) {
    SetLocalEulerAngles({localEuler_.x, localEuler_.y, deg});
}

void Transform::SetLocalScale(Vec3 s) {
    if (s == localScale_) return;
    localScale_ = s;
    MarkDirty();
}

Vec3 Transform::position() const {
    // The matrix is 2D and carries no depth, so z is summed separately; parent scale and rotation
    // do not affect it.
    float z = 0;
    for (const Transform* t = this; t != nullptr; t = t->parent_) z += t->localPosition_.z;
    return {localToWorldMatrix().Translation(), z};
}

void Transform::SetPosition(Vec3 worldPos) {
    Vec2 local = worldPos.xy();
    float z = worldPos.z;
    if (parent_ != nullptr) {
        // Undoes the parent's whole matrix: under an unrotated parent at x 10 with scale 2, world
        // x 14 becomes local x 2.
        local = parent_->localToWorldMatrix().Inverse().Apply(local);
        z -= parent_->position().z;
    }
    SetLocalPosition({local, z});
}

float Transform::rotationZ() const {
    float r = 0;
    for (const Transform* t = this; t != nullptr; t = t->parent_) r += t->localEuler_.z;
    return r;
}

void Transform::SetRotationZ(float worldDeg) {
    SetLocalRotationZ(worldDeg - (parent_ ? parent_->rotationZ() : 0.0f));
}

Vec3 Transform::eulerAngles() const {
    // Adds each axis separately without wrapping, so 200 under 200 reads 400.
    Vec3 e{};
    for (const Transform* t = this; t != nullptr; t = t->parent_) e += t->localEuler_;
    return e;
}

Vec3 Transform::lossyScale() const {
    Vec3 s{1, 1, 1};
    for (const Transform* t = this; t != nullptr; t = t->parent_)
        s = {s.x * t->localScale_.x, s.y * t->localScale_.y, s.z * t->localScale_.z};
    return s;
}

Transform* Transform::GetChild(int i) const {
    if (i < 0 || i >= childCount()) return nullptr;
    return children_[static_cast<size_t>(i)];
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    // Starts at the transform itself, so it counts as its own child; SetParent relies on this to
    // refuse self-parenting.
    for (const Transform* t = this; t != nullptr; t = t->parent_)
        if (t == &ancestor) return true;
    return false;
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_ != nullptr) t = t->parent_;
    return *t;
}

int Transform::GetSiblingIndex() const {
    if (parent_ != nullptr) {
        auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
        return static_cast<int>(it - parent_->children_.begin());
    }
    // A root is ordered by its scene's list, so it must belong to a scene here.
    const auto& roots = gameObject().scene()->roots_;
    auto it = std::find(roots.begin(), roots.end(), &gameObject());
    return static_cast<int>(it - roots.begin());
}

template <class V, class X>
static void MoveWithin(V& list, X* item, int index) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it == list.end()) return;
    list.erase(it);
    // Clamped after the removal, so index is the final position: moving a to 1 in [a, b, c] gives
    // [b, a, c], and an oversized index means last.
    size_t at = static_cast<size_t>(std::clamp(index, 0, static_cast<int>(list.size())));
    list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), item);
}

void Transform::SetSiblingIndex(int index) {
    if (parent_ != nullptr)
        MoveWithin(parent_->children_, this, index);
    else
        MoveWithin(gameObject().scene()->roots_, &gameObject(), index);
}

Transform* Transform::Find(std::string_view path) const {
    const Transform* t = this;
    while (!path.empty() && t != nullptr) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : t->children_)
            if (!c->gameObject().destroyed() && c->gameObject().name() == part) {
                // The first live match wins and there is no backtracking: with two children named
                // "a", "a/b" searches only the first.
                next = c;
                break;
            }
        t = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    // An empty path never leaves this transform and yields nullptr, while a trailing slash as in
    // "a/" still finds "a".
    return const_cast<Transform*>(t == this ? nullptr : t);
}

// Changes only the scene pointers; the roots lists are left to the caller.
void Transform::SetSceneRecursive(Transform& t, Scene* scene) {
    t.gameObject().scene_ = scene;
    for (Transform* c : t.children_) SetSceneRecursive(*c, scene);
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    GameObject& go = gameObject();
    if (!HW_ASSERT(!go.destroyed(), "cannot re-parent a destroyed object")) return;
    if (newParent == parent_) return;
    if (newParent != nullptr) {
        if (!HW_ASSERT(!newParent->IsChildOf(*this), "re-parenting would make a cycle")) return;
        if (!HW_ASSERT(!newParent->gameObject().destroyed(),
                       "cannot parent under a destroyed object"))
            return;
    }
    // Capture world placement before detaching.
    Vec3 worldPos{};
    float worldRot = 0;
    Vec3 worldScale{};
    if (worldPositionStays) {
        worldPos = position();
        worldRot = rotationZ();
        worldScale = lossyScale();
    }
    // Detach.
    if (parent_ != nullptr) {
        auto& sib = parent_->children_;
        sib.erase(std::find(sib.begin(), sib.end(), this));
    } else if (go.scene_ != nullptr) {
        auto& roots = go.scene_->roots_;
        roots.erase(std::find(roots.begin(), roots.end(), &go));
    }
    // Attach.
    parent_ = newParent;
    if (newParent != nullptr) {
        newParent->children_.push_back(this);
        if (newParent->gameObject().scene_ != go.scene_)
            SetSceneRecursive(*this, newParent->gameObject().scene_);
    } else if (go.scene_ != nullptr) {
        // Detaching to the top level keeps the object in its current scene.
        go.scene_->roots_.push_back(&go);
    }
    dirty_ = false;  // force the walk so the whole subtree is re-marked
    MarkDirty();
    if (worldPositionStays) {
        // Position can go first because a transform's own rotation and scale do not move its
        // origin.
        SetPosition(worldPos);
        SetRotationZ(worldRot);
        if (newParent != nullptr) {
            Vec3 ps = newParent->lossyScale();
            // World scale 3 under parent scale 2 gives local 1.5. A parent axis near zero cannot
            // be divided out, so the world value is used as the local one.
            auto div = [](float a, float b) { return std::fabs(b) > 1e-12f ? a / b : a; };
            SetLocalScale(
                {div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)});
        } else {
            SetLocalScale(worldScale);
        }
    }
    // Runs last, once the new parent link and placement are in place.
    go.engine().RefreshActive(go);
}

}  // namespace hw
