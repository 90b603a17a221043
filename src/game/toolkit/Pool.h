#pragma once
// A pool of copies of one template, kept as children of the pool's object. Items are recycled
// by deactivating them (their users do that); the pool never shrinks.
//
// Concrete pools either use Pool<X> directly or derive as
//     class HitPool : public hw::ComponentT<HitPool, Pool<EffectSkeleton>> {};
// so that copying a HitPool copies a HitPool.

#include <vector>

#include <spdlog/spdlog.h>

#include "engine/core/Engine.h"

template <class T>
class Pool : public hw::ComponentT<Pool<T>> {
  public:
    /// Authored: the template whose root carries the T to copy.
    hw::Handle<T> entityTemplate;
    /// Every copy this pool made, in creation order.
    std::vector<hw::Handle<T>> pool;

    /// The first item not active in the hierarchy, else a new copy of the template under this
    /// object (local values from the template, its own active state). Nothing is reset or moved.
    /// Items destroyed by someone else are skipped. nullptr only without a usable template.
    T* GetEntity() {
        for (const hw::Handle<T>& h : pool) {
            T* item = h.Get();
            if (item != nullptr && !item->gameObject().activeInHierarchy()) return item;
        }
        T* tmpl = entityTemplate.Get();
        if (tmpl == nullptr) {
            spdlog::error("pool '{}': no template", this->gameObject().name());
            return nullptr;
        }
        T* copy = this->engine().Instantiate(*tmpl, &this->transform());
        if (copy != nullptr) pool.push_back(hw::Handle<T>(copy));
        return copy;
    }

    void RemapReferences(const hw::ReferenceRemap& remap) override {
        entityTemplate = remap.Map(entityTemplate);
        for (auto& h : pool) h = remap.Map(h);
    }
};
