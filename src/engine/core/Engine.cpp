/*
 * Runs the frame and carries objects and components from creation through activation, start and
 * update to destruction and freeing. RefreshActive compares the state an object should have with
 * its stored flag and sends Activate or Deactivate down the subtree; these fill the update list
 * and start queue that Step works through. Destroy runs the callbacks at once but leaves the
 * memory to FreeDestroyed. Callbacks may re-enter these methods almost anywhere, so flags are set
 * before calls and checked again after them.
 */
#include "engine/core/Engine.h"

#include <algorithm>

#include <spdlog/spdlog.h>

#include "engine/core/Log.h"

namespace hw {

Engine::Engine() {
    current_ = this;
    // Sized for a level's worth of objects so steady frames never grow these.
    updateList_.reserve(4096);
    pendingStart_.reserve(1024);
    pendingFreeObjects_.reserve(256);
    pendingFreeComponents_.reserve(64);
    objects_.reserve(4096);
}

Engine::~Engine() {
    // Coroutine frames first: their bookkeeping touches their owners.
    sequences_.DestroyAll();
    // No callbacks at shutdown: objects and their components are simply deleted.
    objects_.clear();
    // A newer engine may have become current meanwhile; its pointer must survive the end of this
    // one.
    if (current_ == this) current_ = nullptr;
}

// ---- frame ----------------------------------------------------------------------------

void Engine::Step(float realDt) {
    inFrame_ = true;
    clock_.Advance(realDt);
    RunSystems(FramePhase::Input);
    scheduled_.Run();
    RunStartPhase();
    RunUpdatePhase(false);
    RunSystems(FramePhase::Physics);
    sequences_.Step();
    RunSystems(FramePhase::Animation);
    RunUpdatePhase(true);
    RunSystems(FramePhase::Render);
    RunSystems(FramePhase::EndOfFrame);
    FreeDestroyed();
    scenes_.EndOfFrame();
    // Objects destroyed during scenes_.EndOfFrame are freed by this second pass instead of waiting
    // a frame.
    FreeDestroyed();
    CompactUpdateList();
    inFrame_ = false;
}

void Engine::RunSystems(FramePhase phase) {
    auto& list = systems_[static_cast<size_t>(phase)];
    // The size is read again each turn, so a system added to this phase while it runs is still
    // reached in the same pass.
    for (size_t i = 0; i < list.size(); ++i) list[i]->Run(*this);
}

void Engine::RunStartPhase() {
    // Index loop: a Start may enable more components, which start in this same phase.
    for (size_t i = 0; i < pendingStart_.size(); ++i) {
        Component* c = pendingStart_[i].Get();
        // Switching a component on, off and on again before its first Start queues it twice;
        // started_ makes the second entry a no-op. An entry that is off now is dropped, and
        // EnableComponent queues it again later.
        if (c == nullptr || !c->on_ || c->started_) continue;
        // Set before the call, so a Start that turns its own component off and on does not queue
        // it again.
        c->started_ = true;
        c->Start();
    }
    pendingStart_.clear();
}

void Engine::RunUpdatePhase(bool late) {
    // Components enabled during the phase are appended beyond `n` (and are not started yet).
    const size_t n = updateList_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = updateList_[i];
        // Null slots belong to components disabled since the last compaction. One enabled during
        // Update lies within `n` for the late pass, but is skipped there too until its Start has
        // run in the next frame.
        if (c == nullptr || !c->started_) continue;
        if (late)
            c->LateUpdate();
        else
            c->Update();
    }
}

// Packs the list in place and keeps its order: [A, null, B, null, C] becomes [A, B, C] with
// updateIndex_ 0, 1, 2. The indices must be rewritten because DisableComponent clears a slot by
// index. Must not run inside RunUpdatePhase, whose loop would then skip entries.
void Engine::CompactUpdateList() {
    if (!updateListDirty_) return;
    updateListDirty_ = false;
    size_t out = 0;
    for (Component* c : updateList_) {
        if (c == nullptr) continue;
        c->updateIndex_ = static_cast<uint32_t>(out);
        updateList_[out++] = c;
    }
    updateList_.resize(out);
}

// Counts filled slots, since the vector's size includes nulls not yet compacted. Components still
// waiting for Start are included.
size_t Engine::updatingCount() const {
    return static_cast<size_t>(std::count_if(updateList_.begin(), updateList_.end(),
                                             [](Component* c) { return c != nullptr; }));
}

void Engine::AddSystem(FramePhase phase, System* system) {
    if (!HW_ASSERT(system != nullptr, "null system")) return;
    systems_[static_cast<size_t>(phase)].push_back(system);
}

void Engine::RemoveSystem(System* system) {
    // Clears every registration, also when the system was added to several phases.
    for (auto& list : systems_) std::erase(list, system);
}

void Engine::RemoveListener(EngineListener* l) {
    std::erase(listeners_, l);
}

// ---- creation -------------------------------------------------------------------------

GameObject& Engine::NewObject(Scene* scene, std::string name, Transform* parent) {
    // The constructor is private and open to Engine as a friend, so std::make_unique could not
    // call it.
    std::unique_ptr<GameObject> owned(new GameObject(*this, scene, std::move(name)));
    GameObject& go = *owned;
    // The slot filled by the next line; FreeDestroyed uses it to remove the object without a
    // search.
    go.ownerIndex_ = objects_.size();
    objects_.push_back(std::move(owned));
    // An object is listed either in its parent's children or in the scene's roots, not both, and
    // FreeDestroyed unlinks by the same rule. Without a parent, `scene` must not be null.
    if (parent != nullptr) {
        go.transform_->parent_ = parent;
        parent->children_.push_back(go.transform_);
    } else {
        scene->roots_.push_back(&go);
    }
    return go;
}

GameObject& Engine::CreateGameObject(std::string name, Transform* parent) {
    if (parent != nullptr && parent->gameObject().destroyed()) {
        HW_ASSERT(false, "parent is destroyed; object created as a root instead");
        parent = nullptr;
    }
    // A child takes its parent's scene, even when another scene is active.
    Scene* scene = parent ? parent->gameObject().scene() : &scenes_.activeScene();
    GameObject& go = NewObject(scene, std::move(name), parent);
    RefreshActive(go);
    return go;
}

GameObject& Engine::CreateGameObjectIn(Scene& scene, std::string name) {
    GameObject& go = NewObject(&scene, std::move(name), nullptr);
    RefreshActive(go);
    return go;
}

GameObject* Engine::Instantiate(const GameObject& original, Transform* parent) {
    ReferenceRemap remap;
    return InstantiateImpl(original, parent, nullptr, remap);
}

GameObject* Engine::InstantiateInScene(const GameObject& original, Scene& scene) {
    ReferenceRemap remap;
    return InstantiateImpl(original, nullptr, &scene, remap);
}

GameObject* Engine::InstantiateImpl(const GameObject& original, Transform* parent, Scene* scene,
                                    ReferenceRemap& remap) {
    if (!HW_ASSERT(!original.destroyed(), "cannot instantiate a destroyed object")) return nullptr;
    if (parent != nullptr && !HW_ASSERT(!parent->gameObject().destroyed(),
                                        "cannot instantiate under a destroyed parent"))
        return nullptr;
    if (scene == nullptr) scene = parent ? parent->gameObject().scene() : &scenes_.activeScene();
    std::vector<GameObject*> made;
    made.reserve(16);
    remap.Clear();
    remap.Reserve(32);
    // 1. Copy the whole tree; the copies are held (no lifecycle) until step 3.
    GameObject* root = CopyTree(original, scene, parent, remap, made);
    // 2. Re-point references into the template at the copy.
    remap.Seal();
    // Runs after the whole tree is copied, because a component may refer to an object copied later
    // than itself. Index 0 is the Transform, whose links and values NewObject and CopyTree have
    // already set.
    for (GameObject* go : made)
        for (size_t i = 1; i < go->components_.size(); ++i) {
            go->components_[i]->RemapReferences(remap);
            if (remapHook_ != nullptr) remapHook_(*go->components_[i], remap, remapHookUser_);
        }
    // 3. Release: Awake/OnEnable for the copy, parents first.
    for (GameObject* go : made) go->held_ = false;
    // All copies must be released before this call: Activate asks each child for its state, and a
    // held child would stay inactive with everything below it.
    RefreshActive(*root);
    return root;
}

GameObject* Engine::CopyTree(const GameObject& src, Scene* scene, Transform* parent,
                             ReferenceRemap& remap, std::vector<GameObject*>& made) {
    GameObject& go = NewObject(scene, src.name_, parent);
    go.held_ = true;
    go.tag_ = src.tag_;
    go.layer_ = src.layer_;
    go.activeSelf_ = src.activeSelf_;
    Transform& t = *go.transform_;
    const Transform& st = *src.transform_;
    t.localPosition_ = st.localPosition_;
    t.localEuler_ = st.localEuler_;
    t.localScale_ = st.localScale_;
    remap.Add(src, go);
    remap.Add(st, t);
    for (size_t i = 1; i < src.components_.size(); ++i) {
        const Component& c = *src.components_[i];
        if (c.destroyed_) continue;
        std::unique_ptr<Component> copy = c.Clone();
        // A component whose Clone returns null is missing from both the copy and the remap.
        if (copy == nullptr) continue;
        copy->gameObject_ = &go;
        remap.Add(c, *copy);
        go.components_.push_back(std::move(copy));
    }
    // Added before the children are visited, which puts parents ahead of their children in `made`.
    made.push_back(&go);
    for (const Transform* child : st.children_)
        if (!child->gameObject().destroyed()) CopyTree(child->gameObject(), scene, &t, remap, made);
    return &go;
}

// ---- activation -----------------------------------------------------------------------

void Engine::RefreshActive(GameObject& go) {
    bool now = go.ComputeActiveInHierarchy();
    // Without a change no callback runs. Setting a child active under an inactive parent computes
    // false, equals the stored false and ends here; the child follows when Activate reaches it
    // from the parent.
    if (now == go.activeInHierarchy_) return;
    if (now)
        Activate(go);
    else
        Deactivate(go);
}

void Engine::Activate(GameObject& go) {
    // Set first, because children read this flag in ComputeActiveInHierarchy.
    go.activeInHierarchy_ = true;
    for (size_t i = 0; i < listeners_.size(); ++i) listeners_[i]->OnActiveChanged(go, true);
    // Components added by a callback run their own lifecycle in AttachComponent, so only the
    // ones present now are visited; every callback may deactivate the object, so re-check.
    const size_t n = go.components_.size();
    for (size_t i = 1; i < n && go.activeInHierarchy_; ++i) {
        Component* c = go.components_[i].get();
        if (c->destroyed_) continue;
        if (!c->awoken_) {
            // Stays set when the object is deactivated, so Awake runs once in a component's life.
            c->awoken_ = true;
            c->Awake();
        }
        // Awake may itself have switched the component on; without the on_ test it would get a
        // second slot in the update list and be updated twice a frame.
        if (go.activeInHierarchy_ && c->enabled_ && !c->on_ && !c->destroyed_) EnableComponent(*c);
    }
    for (size_t i = 0; i < go.transform_->children_.size() && go.activeInHierarchy_; ++i) {
        GameObject& child = go.transform_->children_[i]->gameObject();
        if (!child.activeInHierarchy_ && child.ComputeActiveInHierarchy()) Activate(child);
    }
}

void Engine::Deactivate(GameObject& go) {
    go.activeInHierarchy_ = false;
    for (size_t i = 0; i < listeners_.size(); ++i) listeners_[i]->OnActiveChanged(go, false);
    for (size_t i = 1; i < go.components_.size(); ++i) {
        Component* c = go.components_[i].get();
        // Also done for components that are off, since DisableComponent leaves their sequences
        // running.
        sequences_.StopAllOwnedBy(c);
        if (c->on_) DisableComponent(*c);
    }
    for (size_t i = 0; i < go.transform_->children_.size(); ++i) {
        GameObject& child = go.transform_->children_[i]->gameObject();
        if (child.activeInHierarchy_) Deactivate(child);
    }
}

// Expects on_ to be false. OnEnable comes last, when the slot and index are valid, so it may
// disable the component again.
void Engine::EnableComponent(Component& c) {
    c.on_ = true;
    c.updateIndex_ = static_cast<uint32_t>(updateList_.size());
    updateList_.push_back(&c);
    if (!c.started_) pendingStart_.push_back(Handle<Component>(&c));
    c.OnEnable();
}

void Engine::DisableComponent(Component& c) {
    c.on_ = false;
    // The slot is cleared rather than erased, which keeps the other indices and a running update
    // loop intact. Enabling the component again gives it a new slot at the end, so it then updates
    // after the others.
    updateList_[c.updateIndex_] = nullptr;
    updateListDirty_ = true;
    c.OnDisable();
}

void Engine::ComponentAttached(Component& c) {
    GameObject& go = *c.gameObject_;
    // On an inactive object nothing runs yet; Activate later gives the component its Awake.
    if (!go.activeInHierarchy_) return;
    c.awoken_ = true;
    c.Awake();
    if (go.activeInHierarchy_ && c.enabled_ && !c.on_ && !c.destroyed_) EnableComponent(c);
}

// enabled_ is the wanted state and on_ the actual one. While the object is inactive only the wish
// is kept, and Activate reads it later.
void Engine::ComponentEnabledChanged(Component& c) {
    if (c.destroyed_ || !c.gameObject_->activeInHierarchy_) return;
    if (c.enabled_ && !c.on_)
        EnableComponent(c);
    else if (!c.enabled_ && c.on_)
        DisableComponent(c);
}

// ---- destruction ----------------------------------------------------------------------

void Engine::MarkDestroyed(GameObject& go, std::vector<GameObject*>& subtree) {
    // The whole subtree is marked before any callback runs. Children already destroyed are passed
    // over, since an earlier Destroy queued them and a second entry would free them twice.
    go.destroyed_ = true;
    subtree.push_back(&go);
    for (Transform* child : go.transform_->children_)
        if (!child->gameObject().destroyed_) MarkDestroyed(child->gameObject(), subtree);
}

void Engine::Destroy(GameObject& go) {
    if (go.destroyed_) return;
    const bool wasActive = go.activeInHierarchy_;
    std::vector<GameObject*> subtree;
    MarkDestroyed(go, subtree);
    // Out of play first (OnDisable, sequences stopped), then OnDestroy, then identities go.
    if (wasActive) Deactivate(go);
    for (GameObject* o : subtree) {
        for (size_t i = 1; i < o->components_.size(); ++i) {
            Component* c = o->components_[i].get();
            if (c->destroyed_) continue;
            c->destroyed_ = true;
            // Needed even after Deactivate: an inactive object never went through it, and an
            // OnDisable may have started a new sequence.
            sequences_.StopAllOwnedBy(c);
            scheduled_.CancelAll(c);
            // A component that never had Awake gets no OnDestroy.
            if (c->awoken_) c->OnDestroy();
        }
    }
    for (GameObject* o : subtree)
        for (size_t i = 0; i < listeners_.size(); ++i) listeners_[i]->OnObjectDestroyed(*o);
    for (GameObject* o : subtree) {
        // Comes after every OnDestroy and listener call, so handles into the subtree still resolve
        // in those. Starts at 0 to include the Transform.
        for (auto& c : o->components_) c->InvalidateIdentity();
        o->InvalidateIdentity();
        pendingFreeObjects_.push_back(o);
    }
}

void Engine::Destroy(Component& c) {
    if (c.destroyed_) return;
    if (!HW_ASSERT(dynamic_cast<Transform*>(&c) == nullptr,
                   "a Transform cannot be destroyed alone"))
        return;
    // Set before the callbacks, so a nested Destroy of the same component returns at once.
    c.destroyed_ = true;
    sequences_.StopAllOwnedBy(&c);
    scheduled_.CancelAll(&c);
    if (c.on_) DisableComponent(c);
    if (c.awoken_) c.OnDestroy();
    for (size_t i = 0; i < listeners_.size(); ++i) listeners_[i]->OnComponentDestroyed(c);
    c.InvalidateIdentity();
    // The component stays in its object's list until FreeDestroyed, which keeps index loops over
    // that list valid.
    pendingFreeComponents_.push_back(&c);
}

void Engine::Destroy(GameObject& go, float delaySec) {
    // A handle rather than a reference, because the object may be destroyed and freed before the
    // delay ends.
    Handle<GameObject> h = go.handle();
    scheduled_.Add(
        nullptr,
        [this, h] {
            if (GameObject* g = h.Get()) Destroy(*g);
        },
        delaySec);
}

void Engine::FreeDestroyed() {
    sequences_.CollectStopped();
    CompactUpdateList();
    if (pendingFreeComponents_.empty() && pendingFreeObjects_.empty()) return;
    // Must precede the freeing of objects, since each entry reads its owner.
    for (Component* c : pendingFreeComponents_) {
        GameObject* o = c->gameObject_;
        if (o->destroyed_) continue;  // goes with its object below
        auto& list = o->components_;
        list.erase(
            std::find_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; }));
    }
    pendingFreeComponents_.clear();
    // Detach every freed object from a live parent or its scene, then delete.
    for (GameObject* o : pendingFreeObjects_) {
        Transform* p = o->transform_->parent_;
        if (p != nullptr) {
            // Unlinking needs its own pass because it reads the parent. Destroying A with child B
            // queues [A, B]; in a single pass A would be deleted before B looks at it. A destroyed
            // parent keeps its list, as it goes too.
            if (!p->gameObject().destroyed_) std::erase(p->children_, o->transform_);
        } else if (o->scene_ != nullptr) {
            std::erase(o->scene_->roots_, o);
        }
    }
    for (GameObject* o : pendingFreeObjects_) {
        size_t idx = o->ownerIndex_;
        // The last object fills the gap: with 5 objects and idx 1, the one in slot 4 moves to slot
        // 1, gets ownerIndex_ 1, and the empty slot 4 is popped. The move assignment deletes `o`,
        // hence idx is read beforehand.
        if (idx != objects_.size() - 1) {
            objects_[idx] = std::move(objects_.back());
            objects_[idx]->ownerIndex_ = idx;
        }
        objects_.pop_back();
    }
    pendingFreeObjects_.clear();
}

// ---- look-ups -------------------------------------------------------------------------

GameObject* Engine::Find(std::string_view name) const {
    GameObject* found = nullptr;
    WalkActive([&](const GameObject& go) {
        // Returning false continues the walk and true ends it, so the first match wins.
        if (go.name() != name) return false;
        found = const_cast<GameObject*>(&go);
        return true;
    });
    return found;
}

GameObject* Engine::FindWithTag(std::string_view tag) const {
    GameObject* found = nullptr;
    WalkActive([&](const GameObject& go) {
        // Objects whose tag was never set carry "Untagged", so searching for that returns the
        // first of them.
        if (go.tag() != tag) return false;
        found = const_cast<GameObject*>(&go);
        return true;
    });
    return found;
}

}  // namespace hw
