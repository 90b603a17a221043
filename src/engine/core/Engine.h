#pragma once
// Engine: owns every GameObject, the scenes, the clock, the random generator, scheduled calls
// and timed sequences, and runs the frame. Game code reaches it as Engine::Current().
//
// Frame order of Step(realDt):
//   1. clock advances (fixed step, or the measured real frame time clamped to 0.1 s)
//   2. FramePhase::Input systems      input sampled, UI pointer events dispatched
//   3. scheduled calls that are due
//   4. Start of newly enabled components
//   5. Update
//   6. FramePhase::Physics systems    transforms synced, trigger enter/stay callbacks
//   7. timed sequences step
//   8. FramePhase::Animation systems  tweens, skeletal animations, completion callbacks
//   9. LateUpdate
//  10. FramePhase::Render systems
//  11. FramePhase::EndOfFrame systems
//  12. deferred frees (destroyed objects and components), then pending scene loads
//
// Destroy takes an object out of play at once (callbacks run, handles empty, look-ups skip
// it, listeners told) and frees its memory in step 12, so raw pointers stay valid until the
// frame ends.

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/ScheduledCalls.h"
#include "engine/core/SequenceRunner.h"
#include "engine/core/System.h"
#include "engine/core/Transform.h"

namespace hw {

class Engine {
  public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    /// The engine game code talks to: the most recently created (or MakeCurrent) one.
    static Engine& Current() { return *current_; }
    static Engine* CurrentOrNull() { return current_; }
    void MakeCurrent() { current_ = this; }

    /// Runs one frame (see the order above).
    void Step(float realDt);

    Clock& clock() { return clock_; }
    const Clock& clock() const { return clock_; }
    Random& random() { return random_; }
    SequenceRunner& sequences() { return sequences_; }
    ScheduledCalls& scheduledCalls() { return scheduled_; }
    SceneManager& scenes() { return scenes_; }

    /// New active object; under `parent` (keeping local values zero) or a root of the active scene.
    GameObject& CreateGameObject(std::string name, Transform* parent = nullptr);
    /// New root object of a given scene (builders use it; the template store too).
    GameObject& CreateGameObjectIn(Scene& scene, std::string name);
    /// New inactive-by-store object in the template store; build templates with this.
    GameObject& CreateTemplate(std::string name) {
        return CreateGameObjectIn(scenes_.templateStore(), std::move(name));
    }

    /// Deep copy of `original` (objects, transforms, components via Clone) under `parent`
    /// (local values taken from the original) or as a root of the active scene. Handles inside
    /// the copy that pointed into the original are remapped to the copy; then Awake/OnEnable
    /// run for the copy (when it is in play). Returns nullptr for a destroyed original.
    GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);
    /// As Instantiate, as a root of `scene` (scene builders use it).
    GameObject* InstantiateInScene(const GameObject& original, Scene& scene);
    /// Instantiates the component's object and returns the copy's matching component.
    template <class T>
    T* Instantiate(const T& component, Transform* parent = nullptr) {
        ReferenceRemap remap;
        GameObject* copy = InstantiateImpl(component.gameObject(), parent, nullptr, remap);
        T* mapped = copy ? remap.Map(const_cast<T*>(&component)) : nullptr;
        return mapped != &component ? mapped : nullptr;  // not copied: never hand back the original
    }

    /// Takes the object (and its subtree) out of play now; freed at the end of the frame.
    void Destroy(GameObject& go);
    /// Destroys a single component (not the Transform).
    void Destroy(Component& c);
    /// Destroys after `delaySec` on the game clock (if it still exists then).
    void Destroy(GameObject& go, float delaySec);

    /// First component of type T (or derived) on an object active in the hierarchy, searching
    /// the active scene then kept objects, roots in order, depth-first.
    template <class T>
    T* FindObjectOfType() const;
    template <class T>
    void FindObjectsOfType(std::vector<T*>& out) const;
    /// First active object with this name (same order), or nullptr.
    GameObject* Find(std::string_view name) const;
    GameObject* FindWithTag(std::string_view tag) const;

    void AddSystem(FramePhase phase, System* system);
    void RemoveSystem(System* system);
    void AddListener(EngineListener* l) { listeners_.push_back(l); }
    void RemoveListener(EngineListener* l);

    /// Objects allocated (including destroyed ones not yet freed and templates).
    size_t objectCount() const { return objects_.size(); }
    /// Components in the update list (active, enabled).
    size_t updatingCount() const;
    bool inFrame() const { return inFrame_; }

    /// Extra step of Instantiate, called for every cloned component right after its own
    /// RemapReferences and before any Awake of the copy (the data loader re-points the handle
    /// fields it knows of here). nullptr removes it.
    using RemapHook = void (*)(Component& copy, const ReferenceRemap& remap, const void* user);
    void SetRemapHook(RemapHook hook, const void* user) {
        remapHook_ = hook;
        remapHookUser_ = user;
    }

  private:
    friend class GameObject;
    friend class Component;
    friend class Transform;
    friend class SceneManager;

    GameObject* InstantiateImpl(const GameObject& original, Transform* parent, Scene* scene,
                                ReferenceRemap& remap);
    GameObject* CopyTree(const GameObject& src, Scene* scene, Transform* parent,
                         ReferenceRemap& remap, std::vector<GameObject*>& made);
    GameObject& NewObject(Scene* scene, std::string name, Transform* parent);

    // Lifecycle plumbing.
    void RefreshActive(GameObject& go);
    void Activate(GameObject& go);
    void Deactivate(GameObject& go);
    void EnableComponent(Component& c);
    void DisableComponent(Component& c);
    void ComponentAttached(Component& c);
    void ComponentEnabledChanged(Component& c);
    void MarkDestroyed(GameObject& go, std::vector<GameObject*>& subtree);
    void FreeDestroyed();
    void RunStartPhase();
    void RunUpdatePhase(bool late);
    void RunSystems(FramePhase phase);
    void CompactUpdateList();

    template <class F>
    static bool Walk(const GameObject& go, F& f);
    template <class F>
    void WalkActive(F&& f) const;

    static inline Engine* current_ = nullptr;

    Clock clock_;
    Random random_;
    SequenceRunner sequences_{clock_};
    ScheduledCalls scheduled_{clock_};
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Component*> updateList_;
    bool updateListDirty_ = false;
    std::vector<Handle<Component>> pendingStart_;
    std::vector<GameObject*> pendingFreeObjects_;
    std::vector<Component*> pendingFreeComponents_;
    std::array<std::vector<System*>, kFramePhaseCount> systems_;
    std::vector<EngineListener*> listeners_;
    bool inFrame_ = false;
    RemapHook remapHook_ = nullptr;
    const void* remapHookUser_ = nullptr;
    SceneManager scenes_{*this};  // last: its destructor destroys objects through the engine
};

template <class F>
bool Engine::Walk(const GameObject& go, F& f) {
    if (!go.activeInHierarchy()) return false;
    if (f(go)) return true;
    for (Transform* child : go.transform().children())
        if (Walk(child->gameObject(), f)) return true;
    return false;
}

template <class F>
void Engine::WalkActive(F&& f) const {
    auto& sm = const_cast<SceneManager&>(scenes_);
    for (int i = 0; i < SceneManager::kLoadedSceneSlots; ++i) {
        Scene* s = sm.loadedScene(i);
        if (s == nullptr || !s->inPlay()) continue;
        for (size_t r = 0; r < s->roots().size(); ++r)
            if (Walk(*s->roots()[r], f)) return;
    }
}

template <class T>
T* Engine::FindObjectOfType() const {
    T* found = nullptr;
    WalkActive([&](const GameObject& go) { return (found = go.GetComponent<T>()) != nullptr; });
    return found;
}

template <class T>
void Engine::FindObjectsOfType(std::vector<T*>& out) const {
    WalkActive([&](const GameObject& go) {
        go.GetComponents<T>(out);
        return false;
    });
}

// Shorthands for game code, all on Engine::Current().
inline const Clock& Time() {
    return Engine::Current().clock();
}
inline GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr) {
    return Engine::Current().Instantiate(original, parent);
}
template <class T>
T* Instantiate(const T& component, Transform* parent = nullptr) {
    return Engine::Current().Instantiate(component, parent);
}
inline void Destroy(GameObject& go) {
    Engine::Current().Destroy(go);
}
template <class T>
T* FindObjectOfType() {
    return Engine::Current().FindObjectOfType<T>();
}

}  // namespace hw
