#pragma once
// Counts every heap allocation of the benchmark program, so a benchmark can report allocations
// per frame (steady frames must not touch the heap). It replaces the global operator new and
// delete: include it in exactly one file of a program.

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

inline std::atomic<uint64_t> gAllocations{0};

// Out of line so the compiler does not pair an inlined free() with a visible new expression
// and warn about a mismatch that is not one.
[[gnu::noinline]] static void* CountedAlloc(std::size_t size) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] static void CountedFree(void* p) noexcept {
    std::free(p);
}

void* operator new(std::size_t size) {
    return CountedAlloc(size);
}
void* operator new[](std::size_t size) {
    return CountedAlloc(size);
}
void operator delete(void* p) noexcept {
    CountedFree(p);
}
void operator delete(void* p, std::size_t) noexcept {
    CountedFree(p);
}
void operator delete[](void* p) noexcept {
    CountedFree(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    CountedFree(p);
}
