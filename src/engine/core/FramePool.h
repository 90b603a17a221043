#pragma once
// Size-class free lists for coroutine frames, so starting a timed sequence usually reuses the
// memory of one that ended instead of going to the heap. Main thread only; memory is kept for
// the life of the process (frames are small and their number is bounded by the game).

#include <cstddef>
#include <new>

namespace hw {

class FramePool {
  public:
    static void* Allocate(size_t size) {
        size_t cls = ClassOf(size);
        if (cls >= kClasses) return ::operator new(size);
        if (Node* n = heads_[cls]) {
            heads_[cls] = n->next;
            return n;
        }
        return ::operator new((cls + 1) * kGranule);
    }
    static void Free(void* p, size_t size) {
        size_t cls = ClassOf(size);
        if (cls >= kClasses) {
            ::operator delete(p);
            return;
        }
        Node* n = static_cast<Node*>(p);
        n->next = heads_[cls];
        heads_[cls] = n;
    }

  private:
    static constexpr size_t kGranule = 64;
    static constexpr size_t kClasses = 32;  // frames up to 2 KiB are pooled
    struct Node {
        Node* next;
    };
    static size_t ClassOf(size_t size) { return size == 0 ? 0 : (size - 1) / kGranule; }
    static inline Node* heads_[kClasses] = {};
};

}  // namespace hw
