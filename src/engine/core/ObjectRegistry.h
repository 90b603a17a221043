#pragma once
// Slot table behind every Handle. A slot stores the live object and a generation; destroying
// an object bumps the generation at once, so every handle to it reads empty from that moment
// even though the memory stays until the end of the frame. The table is process-wide (one
// main thread), so a handle stays unambiguous even across engines created one after another.

#include <cstdint>
#include <vector>

namespace hw {

class Object;

namespace detail {
struct RegistrySlot {
    Object* obj = nullptr;
    uint32_t generation = 1;
    uint32_t nextFree = 0;
};
}  // namespace detail

class ObjectRegistry {
  public:
    /// Registers a new object; returns its slot (never 0, which means "no object").
    static uint32_t Register(Object* obj);
    /// Takes the object out of the table: handles to it read empty from now on.
    static void Invalidate(uint32_t slot);
    /// Gives the slot back for reuse once the object's memory is gone.
    static void Release(uint32_t slot);
    static uint32_t Generation(uint32_t slot) { return Slots()[slot].generation; }
    /// The live object in `slot` when it still has generation `gen`, else nullptr.
    static Object* Lookup(uint32_t slot, uint32_t gen) {
        const auto& slots = Slots();
        if (slot == 0 || slot >= slots.size()) return nullptr;
        const detail::RegistrySlot& s = slots[slot];
        return s.generation == gen ? s.obj : nullptr;
    }
    /// Number of slots holding a live object (for tests and leak checks).
    static size_t LiveCount() { return live_; }

  private:
    // Function-local so objects created during static initialisation find it ready.
    static std::vector<detail::RegistrySlot>& Slots() {
        static std::vector<detail::RegistrySlot> slots(1);  // slot 0 means "no object"
        return slots;
    }
    static inline uint32_t freeHead_ = 0;
    static inline size_t live_ = 0;
};

/// Common base of GameObject and Component: identity in the registry. Copying an object (the
/// clone step of Instantiate) gives the copy its own slot; identity is never copied.
class Object {
  public:
    Object()
        : slot_(ObjectRegistry::Register(this)), generation_(ObjectRegistry::Generation(slot_)) {}
    Object(const Object&) : Object() {}
    Object& operator=(const Object&) { return *this; }  // identity stays with the object
    virtual ~Object() {
        if (alive_) ObjectRegistry::Invalidate(slot_);
        ObjectRegistry::Release(slot_);
    }
    uint32_t instanceSlot() const { return slot_; }
    uint32_t instanceGeneration() const { return generation_; }
    /// False once the object was destroyed (it may still be in memory until the frame ends).
    bool alive() const { return alive_; }

  protected:
    /// Called by the engine when the object is taken out of play.
    void InvalidateIdentity() {
        if (!alive_) return;
        alive_ = false;
        ObjectRegistry::Invalidate(slot_);
    }
    friend class Engine;

  private:
    uint32_t slot_;
    uint32_t generation_;
    bool alive_ = true;
};

inline uint32_t ObjectRegistry::Register(Object* obj) {
    auto& slots_ = Slots();
    uint32_t slot;
    if (freeHead_ != 0) {
        slot = freeHead_;
        freeHead_ = slots_[slot].nextFree;
    } else {
        slot = static_cast<uint32_t>(slots_.size());
        slots_.push_back({});
    }
    slots_[slot].obj = obj;
    slots_[slot].nextFree = 0;
    ++live_;
    return slot;
}

inline void ObjectRegistry::Invalidate(uint32_t slot) {
    detail::RegistrySlot& s = Slots()[slot];
    if (s.obj == nullptr) return;
    s.obj = nullptr;
    ++s.generation;
    --live_;
}

inline void ObjectRegistry::Release(uint32_t slot) {
    Slots()[slot].nextFree = freeHead_;
    freeHead_ = slot;
}

}  // namespace hw
