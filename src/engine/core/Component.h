#pragma once
// Component: behaviour attached to a GameObject. The object owns its components; the engine
// calls the lifecycle below, always on the main thread.
//
// Lifecycle, per component:
//   Awake      once, the first time its object is active in the hierarchy (even when the
//              component itself is disabled). For an instantiated template: only after the
//              whole copy exists and RemapReferences ran on every cloned component.
//   OnEnable   each time it becomes active and enabled (right after Awake the first time).
//   Start      once, in the Start phase of the first frame it is active and enabled, before
//              its first Update. A component enabled after that phase starts next frame.
//   Update     every frame while active and enabled and started, in the order components were
//              enabled (re-enabling moves it to the end), so runs are repeatable.
//   LateUpdate the same, after physics, sequences and animation.
//   OnDisable  when it is disabled or its object leaves the active hierarchy. Deactivating the
//              object also stops every timed sequence the component owns.
//   OnDestroy  when it or its object is destroyed, if it was ever awake. From then on its
//              handles read empty and look-ups skip it; memory is freed at the end of the frame.
// Trigger callbacks come from the physics system; `other` is the other side's collider
// component (the core does not know the collider type; cast with dynamic_cast if needed).
// Any callback may create, destroy, activate or deactivate objects. Destructors must not touch
// other objects: at shutdown the engine deletes objects in no particular order and without
// OnDisable/OnDestroy.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/ReferenceRemap.h"
#include "engine/core/Sequence.h"

namespace hw {

class Engine;
class GameObject;
class Transform;
using ScheduledCallId = uint32_t;

class Component : public Object {
  public:
    Component() = default;
    /// Copying (the clone step of Instantiate) keeps the authored state (`enabled` and the
    /// derived class's fields) and starts a fresh lifecycle on a new owner.
    Component(const Component& o) : Object(o), enabled_(o.enabled_) {}
    Component& operator=(const Component&) = delete;
    ~Component() override = default;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter2D(Component& otherCollider) { (void)otherCollider; }
    virtual void OnTriggerStay2D(Component& otherCollider) { (void)otherCollider; }

    /// A copy of this component for Instantiate (ComponentT implements it by copy-construction).
    /// nullptr: the component is not copied (Transform is copied by the engine itself).
    virtual std::unique_ptr<Component> Clone() const = 0;
    /// Called on the copy once the whole copied tree exists: re-point handle fields that
    /// referred into the template subtree (`field = remap.Map(field)`).
    ///
    /// One field list for loading and copying: a handle field registered with the type
    /// registry is re-pointed by the registry's remap hook (installed on every engine that has
    /// a registry: the application, the test fixtures, the benchmarks), so it is never listed
    /// here again. Override this only for handles that are not registered fields (run-time
    /// state such as pools and the line being walked).
    virtual void RemapReferences(const ReferenceRemap& remap) { (void)remap; }

    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    /// Enabled, and its object active in the hierarchy, and not destroyed.
    bool isActiveAndEnabled() const { return on_; }

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;
    Engine& engine() const;
    Handle<Component> handle() const { return Handle<Component>(this); }

    /// Same as gameObject().GetComponent<T>() (G only defers the look-up to the call site,
    /// which has GameObject.h).
    template <class T, class G = GameObject>
    T* GetComponent() const {
        return static_cast<const G*>(gameObject_)->template GetComponent<T>();
    }

    /// Starts a timed sequence owned by this component; its first step runs now. Refused (not
    /// run, empty handle, warning) when the object is not active in the hierarchy.
    SequenceHandle StartSequence(Sequence seq);
    void StopSequence(const SequenceHandle& seq);
    void StopAllSequences();
    /// Sequences this component owns that have not ended yet.
    int runningSequenceCount() const { return runningSequences_; }

    /// Calls `fn` once, `delaySec` later on the game clock (pausing delays it). It still runs
    /// while the object is inactive, but never after the component was destroyed.
    ScheduledCallId Invoke(std::function<void()> fn, float delaySec);
    /// As Invoke, then every `repeatSec` (at most once per frame).
    ScheduledCallId InvokeRepeating(std::function<void()> fn, float delaySec, float repeatSec);
    void CancelInvoke();
    void CancelInvoke(ScheduledCallId id);
    bool IsInvoking() const;

  private:
    friend class Engine;
    friend class GameObject;
    friend class SequenceRunner;
    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool on_ = false;  // OnEnable ran and OnDisable has not
    bool destroyed_ = false;
    uint32_t updateIndex_ = 0;
    int runningSequences_ = 0;
};

/// Base for concrete components: implements Clone by copy-construction of D and gives a typed
/// handle. `Base` lets one component type derive from another: `ComponentT<Mine, Other>`.
template <class D, class Base = Component>
class ComponentT : public Base {
  public:
    using Base::Base;
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<D>(static_cast<const D&>(*this));
    }
    Handle<D> handle() const { return Handle<D>(static_cast<const D*>(this)); }
    /// Member-function form of Invoke: `Invoke(&Mine::Spawn, 2.0f)`.
    ScheduledCallId Invoke(void (D::*method)(), float delaySec) {
        D* self = static_cast<D*>(this);
        return Component::Invoke([self, method] { (self->*method)(); }, delaySec);
    }
    ScheduledCallId InvokeRepeating(void (D::*method)(), float delaySec, float repeatSec) {
        D* self = static_cast<D*>(this);
        return Component::InvokeRepeating([self, method] { (self->*method)(); }, delaySec,
                                          repeatSec);
    }
    using Component::Invoke;
    using Component::InvokeRepeating;
};

}  // namespace hw
