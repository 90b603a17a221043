#pragma once
// GameObject: a named node of a scene with a Transform and components. Created only through
// the engine (Engine::CreateGameObject, Engine::Instantiate, a scene builder) and destroyed only
// through Engine::Destroy; it owns its components.

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Transform.h"

namespace hw {

class Engine;
class Scene;

class GameObject final : public Object {
  public:
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void SetName(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string t) { tag_ = std::move(t); }
    bool CompareTag(std::string_view t) const { return tag_ == t; }
    /// Layer 0..31 (used for physics masks); out-of-range values are refused.
    int layer() const { return layer_; }
    void SetLayer(int layer);

    bool activeSelf() const { return activeSelf_; }
    /// False when this object or an ancestor is inactive, or it is destroyed, or it is not in
    /// play (a template, or a scene still being built).
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    bool destroyed() const { return destroyed_; }

    Transform& transform() const { return *transform_; }
    Scene* scene() const { return scene_; }
    Engine& engine() const { return *engine_; }
    Handle<GameObject> handle() const { return Handle<GameObject>(this); }

    /// Adds a component; when the object is active its Awake and OnEnable run before this returns.
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "T must be a Component");
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        AttachComponent(std::move(c));
        return raw;
    }
    /// Takes a ready component (a clone); used by the engine and loaders.
    Component* AttachComponent(std::unique_ptr<Component> c);

    /// First component of type T (or derived), or nullptr. Destroyed components are skipped.
    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (!c->destroyed_)
                if (T* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        for (const auto& c : components_)
            if (!c->destroyed_)
                if (T* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    /// This object's T, else the first found depth-first through the children in order.
    /// Without `includeInactive` only objects active in the hierarchy are searched.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    /// This object's T, else the nearest ancestor's.
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;
    /// T of this object and of every descendant, pre-order (all per object).
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  private:
    friend class Engine;
    friend class Transform;
    friend class Scene;
    friend class SceneManager;
    GameObject(Engine& engine, Scene* scene, std::string name);
    bool ComputeActiveInHierarchy() const;

    Engine* engine_;
    Scene* scene_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool held_ = false;  // part of a copy under construction: no lifecycle yet
    bool destroyed_ = false;
    size_t ownerIndex_ = 0;  // position in the engine's object table
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (destroyed_ || (!includeInactive && !activeInHierarchy_)) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Transform* child : transform_->children())
        if (T* t = child->gameObject().template GetComponentInChildren<T>(includeInactive))
            return t;
    return nullptr;
}

template <class T>
T* GameObject::GetComponentInParent(bool includeInactive) const {
    for (const Transform* t = transform_; t != nullptr; t = t->parent()) {
        const GameObject& go = t->gameObject();
        if (go.destroyed_ || (!includeInactive && !go.activeInHierarchy_)) continue;
        if (T* c = go.GetComponent<T>()) return c;
    }
    return nullptr;
}

template <class T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (destroyed_ || (!includeInactive && !activeInHierarchy_)) return;
    GetComponents<T>(out);
    for (Transform* child : transform_->children())
        child->gameObject().template GetComponentsInChildren<T>(out, includeInactive);
}

}  // namespace hw
