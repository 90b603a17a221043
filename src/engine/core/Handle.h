#pragma once
// Handle<T>: a weak reference to a GameObject or component that reads empty once its target is
// destroyed. Keep a handle for anything held across frames (fields, sequences, callbacks);
// raw pointers only within one call.

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>

#include "engine/core/ObjectRegistry.h"

namespace hw {

template <class T>
class Handle {
  public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    /// From a live object (nullptr gives the empty handle).
    explicit Handle(const T* obj) {
        if (obj != nullptr && obj->alive()) {
            slot_ = obj->instanceSlot();
            gen_ = obj->instanceGeneration();
        }
    }
    /// A handle to a derived type converts to a handle to its base.
    template <class U>
    requires std::derived_from<U, T> Handle(const Handle<U>& other)
        : slot_(other.slot()), gen_(other.generation()) {}

    /// The target, or nullptr once it was destroyed (or when the handle is empty).
    T* Get() const { return static_cast<T*>(ObjectRegistry::Lookup(slot_, gen_)); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }

    /// Same target identity (two handles to one destroyed object still compare equal).
    template <class U>
    bool operator==(const Handle<U>& o) const {
        return slot_ == o.slot() && gen_ == o.generation();
    }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }

    uint32_t slot() const { return slot_; }
    uint32_t generation() const { return gen_; }
    /// True when the handle was never set (a set handle to a dead object is not "unset").
    bool IsUnset() const { return slot_ == 0; }

    /// Raw construction for casts; the caller guarantees the slot holds a T.
    static Handle FromRaw(uint32_t slot, uint32_t gen) {
        Handle h;
        h.slot_ = slot;
        h.gen_ = gen;
        return h;
    }

  private:
    uint32_t slot_ = 0;
    uint32_t gen_ = 0;
};

/// Checked down-cast of a handle (empty when the target is not a U or is gone).
template <class U, class T>
Handle<U> HandleCast(const Handle<T>& h) {
    return Handle<U>(dynamic_cast<U*>(h.Get()));
}

template <class T>
Handle<T> MakeHandle(T* obj) {
    return Handle<T>(obj);
}

}  // namespace hw

template <class T>
struct std::hash<hw::Handle<T>> {
    size_t operator()(const hw::Handle<T>& h) const noexcept {
        return std::hash<uint64_t>{}((uint64_t(h.slot()) << 32) | h.generation());
    }
};
