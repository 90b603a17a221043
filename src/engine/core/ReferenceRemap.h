#pragma once
// Maps the objects and components of a template subtree to their copies during Instantiate.
// A cloned component gets RemapReferences(remap) once the whole copy exists and rewrites each
// of its handle fields with Map(): a handle into the template then points into the copy, and
// a handle to anything outside the template is returned unchanged.

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/core/Handle.h"

namespace hw {

class ReferenceRemap {
  public:
    void Clear() {
        pairs_.clear();
        hits_ = 0;
    }
    void Reserve(size_t n) { pairs_.reserve(n); }
    /// Records that `from` (in the template) was copied as `to`. Add() in any order, then Seal().
    void Add(const Object& from, Object& to) {
        pairs_.push_back({from.instanceSlot(), from.instanceGeneration(), &to});
    }
    void Seal() {
        std::sort(pairs_.begin(), pairs_.end(),
                  [](const Entry& a, const Entry& b) { return a.slot < b.slot; });
    }

    template <class X>
    Handle<X> Map(const Handle<X>& h) const {
        if (Object* to = Find(h.slot(), h.generation())) return Handle<X>(static_cast<X*>(to));
        return h;
    }
    /// Raw-pointer form for fields that are re-pointed inside one call.
    template <class X>
    X* Map(X* p) const {
        if (p == nullptr) return nullptr;
        if (Object* to = Find(p->instanceSlot(), p->instanceGeneration()))
            return static_cast<X*>(to);
        return p;
    }
    size_t size() const { return pairs_.size(); }
    /// How many Map calls found their target among the recorded objects (so a check can tell
    /// whether anything still pointed into the template).
    size_t hits() const { return hits_; }

  private:
    struct Entry {
        uint32_t slot;
        uint32_t gen;
        Object* to;
    };
    Object* Find(uint32_t slot, uint32_t gen) const {
        auto it = std::lower_bound(pairs_.begin(), pairs_.end(), slot,
                                   [](const Entry& e, uint32_t s) { return e.slot < s; });
        if (it != pairs_.end() && it->slot == slot && it->gen == gen) {
            ++hits_;
            return it->to;
        }
        return nullptr;
    }
    std::vector<Entry> pairs_;
    mutable size_t hits_ = 0;
};

}  // namespace hw
