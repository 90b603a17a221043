/*
 * Builds an object around its Transform and hands later changes, such as an added component or a
 * flipped active flag, to the engine, which runs the callbacks.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace hw {

GameObject::GameObject(Engine& engine, Scene* scene, std::string name)
    : engine_(&engine), scene_(scene), name_(std::move(name)) {
    auto t = std::make_unique<Transform>();
    transform_ = t.get();
    t->gameObject_ = this;
    // The Transform takes index 0 for good; the engine's lifecycle loops start at 1 to pass over
    // it.
    components_.push_back(std::move(t));
}

GameObject::~GameObject() = default;

void GameObject::SetLayer(int layer) {
    if (!HW_ASSERT(layer >= 0 && layer <= 31, "layer must be 0..31")) return;
    layer_ = layer;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    engine_->RefreshActive(*this);
}

bool GameObject::ComputeActiveInHierarchy() const {
    if (destroyed_ || held_ || !activeSelf_ || scene_ == nullptr || !scene_->inPlay()) return false;
    const Transform* p = transform_->parent();
    // The parent's stored flag already covers all higher ancestors, so it must be updated before
    // its children are asked.
    return p == nullptr || p->gameObject().activeInHierarchy_;
}

Component* GameObject::AttachComponent(std::unique_ptr<Component> c) {
    if (!HW_ASSERT(c != nullptr, "null component")) return nullptr;
    if (!HW_ASSERT(!destroyed_, "component added to a destroyed object")) return nullptr;
    if (!HW_ASSERT(dynamic_cast<Transform*>(c.get()) == nullptr,
                   "an object has exactly one Transform"))
        return nullptr;
    Component* raw = c.get();
    // Set before ComponentAttached, which finds the object through it.
    raw->gameObject_ = this;
    components_.push_back(std::move(c));
    engine_->ComponentAttached(*raw);
    return raw;
}

}  // namespace hw
