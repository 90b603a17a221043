#pragma once
// Transform: local position, euler angles (degrees) and scale, a parent and ordered children.
// 2D drawing uses the z angle; an x or y angle shrinks the y or x axis by its cosine, so a
// 180-degree y turn mirrors a sprite. The world matrix is cached and recomputed lazily; every
// change bumps version() on the transform and its subtree and the global changeCounter(), so
// systems such as physics sync only what moved.

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace hw {

class Scene;

class Transform final : public Component {
  public:
    Transform() = default;
    Transform(const Transform&) = delete;
    std::unique_ptr<Component> Clone() const override { return nullptr; }  // copied by the engine

    // Local values (relative to the parent).
    Vec3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vec3 p);
    Vec3 localEulerAngles() const { return localEuler_; }
    void SetLocalEulerAngles(Vec3 e);
    float localRotationZ() const { return localEuler_.z; }
    void SetLocalRotationZ(float deg);
    Vec3 localScale() const { return localScale_; }
    void SetLocalScale(Vec3 s);

    // World values. z of the position is the sum of the local z offsets.
    Vec3 position() const;
    void SetPosition(Vec3 worldPos);
    /// World z rotation in degrees: the sum of the local z angles up the chain.
    float rotationZ() const;
    void SetRotationZ(float worldDeg);
    Vec3 eulerAngles() const;
    /// Product of the local scales up the chain (exact without rotated non-uniform parents).
    Vec3 lossyScale() const;
    const Mat2D& localToWorldMatrix() const;
    Mat2D worldToLocalMatrix() const { return localToWorldMatrix().Inverse(); }
    Vec2 TransformPoint(Vec2 local) const { return localToWorldMatrix().Apply(local); }
    Vec2 InverseTransformPoint(Vec2 world) const { return worldToLocalMatrix().Apply(world); }
    Vec2 TransformVector(Vec2 local) const { return localToWorldMatrix().ApplyVector(local); }
    Vec2 InverseTransformVector(Vec2 world) const {
        return worldToLocalMatrix().ApplyVector(world);
    }
    Vec2 right() const { return TransformVector({1, 0}).Normalized(); }
    Vec2 up() const { return TransformVector({0, 1}).Normalized(); }
    void Translate(Vec3 delta) { SetLocalPosition(localPosition_ + delta); }

    // Hierarchy.
    Transform* parent() const { return parent_; }
    /// Re-parents (nullptr: root of the object's scene). With `worldPositionStays` the world
    /// position, z rotation and scale are kept; otherwise the local values are. Refused (with a
    /// log line) for a cycle or a destroyed object.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    /// The i-th child, or nullptr when out of range.
    Transform* GetChild(int i) const;
    const std::vector<Transform*>& children() const { return children_; }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling() { SetSiblingIndex(1 << 30); }
    /// Direct child by name (a "/"-separated path walks down), or nullptr.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform& ancestor) const;
    Transform& root();

    /// Bumped whenever this transform's world placement may have changed.
    uint32_t version() const { return version_; }
    /// Bumped on every transform change anywhere.
    static uint64_t changeCounter() { return changeCounter_; }

    /// Asks to hear of this transform's changes: from now on each change of its world placement
    /// queues it (once) in changedWatched() until ClearChangedWatched. Systems that mirror world
    /// placements (colliders) use it to update only what moved instead of sweeping everything.
    void WatchChanges() { watched_ = true; }
    static const std::vector<Transform*>& changedWatched() { return changedWatched_; }
    static void ClearChangedWatched();
    ~Transform() override;

  private:
    friend class Engine;
    friend class GameObject;
    friend class SceneManager;
    void MarkDirty();
    Mat2D LocalMatrix() const;
    static void SetSceneRecursive(Transform& t, Scene* scene);

    Vec3 localPosition_{};
    Vec3 localEuler_{};
    Vec3 localScale_{1, 1, 1};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    mutable Mat2D world_{};
    mutable bool dirty_ = true;
    uint32_t version_ = 0;
    bool watched_ = false;
    bool queued_ = false;
    static inline uint64_t changeCounter_ = 0;
    static inline std::vector<Transform*> changedWatched_;
};

}  // namespace hw
