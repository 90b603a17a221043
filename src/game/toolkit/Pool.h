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

/// The first live item of `pool` that `reusable` accepts, else a new copy of `tmpl` under
/// `owner`'s object, appended to the pool. Items destroyed by someone else are skipped. nullptr
/// when nothing is reusable and there is no template (the caller says what is missing).
template <class T, class Reusable>
T* ReuseOrCopy(std::vector<hw::Handle<T>>& pool, const T* tmpl, hw::Component& owner,
               Reusable&& reusable) {
    for (const hw::Handle<T>& h : pool)
        if (T* item = h.Get(); item != nullptr && reusable(*item)) return item;
    if (tmpl == nullptr) return nullptr;
    T* copy = owner.engine().Instantiate(*tmpl, &owner.transform());
    if (copy != nullptr) pool.push_back(hw::Handle<T>(copy));
    return copy;
}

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
        const T* tmpl = entityTemplate.Get();
        T* item = ReuseOrCopy(pool, tmpl, *this,
                              [](const T& t) { return !t.gameObject().activeInHierarchy(); });
        if (item == nullptr && tmpl == nullptr)
            spdlog::error("pool '{}': no template", this->gameObject().name());
        return item;
    }

    // The pool is run-time state; the authored template is re-pointed by the registry.
    void RemapReferences(const hw::ReferenceRemap& remap) override {
        for (auto& h : pool) h = remap.Map(h);
    }
};
