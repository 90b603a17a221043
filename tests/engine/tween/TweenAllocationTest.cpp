// Running tweens must not allocate: many objects animate every frame on phones.

#include <cstdlib>
#include <new>

#include <gtest/gtest.h>

#include "engine/tween/TweenSystem.h"

namespace {
// Counts calls, not bytes. It is a plain long, so the count holds only while a single thread
// allocates.
long gAllocations = 0;
}

// Every plain form is replaced together, so memory from any of them is freed by its partner
// (the sanitizer build checks that pairing).
void* operator new(std::size_t n) {
    ++gAllocations;
    // malloc(0) may return null, which would look like a failure, so at least one byte is
    // requested.
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
    // Forwarding counts an array allocation once, so no increment belongs here.
    return operator new(n);
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    ++gAllocations;
    return std::malloc(n ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept {
    return operator new(n, t);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}

namespace {

struct Target : hw::Object {
    float alpha = 0;
    float GetAlpha() const { return alpha; }
    void SetAlpha(float a) { alpha = a; }
};

TEST(TweenAllocationTest, AdvancingAndFinishingTweensDoesNotAllocate) {
    hw::Clock clock;
    clock.SetFixedStep(true);
    hw::TweenSystem tweens(clock);
    // Sized once and never grown, because the handles and lambdas below keep the addresses of its
    // elements.
    std::vector<Target> targets(64);
    int done = 0;
    clock.Advance(0);
    for (auto& t : targets) {
        tweens.TweenAlpha(hw::Handle<Target>(&t), 1, 0.5f)
            .SetEase(hw::Ease::OutBack)
            .OnComplete([&done] { ++done; });
        // Adding v * 0 touches the target without changing it, so this tween does not disturb the
        // alpha tween.
        tweens.TweenValue(0, 1, 0.25f, [&t](float v) { t.alpha += v * 0; })
            .SetCurve(hw::AnimationCurve::EaseInOut())
            .SetUnscaled();
    }
    // Read after setup, so whatever creating the tweens allocates is left out.
    const long before = gAllocations;
    for (int i = 0; i < 60; ++i) {
        clock.Advance(0);
        tweens.Advance();
    }
    EXPECT_EQ(gAllocations - before, 0);
    // Shows that the loop really ran the alpha tweens to their end; otherwise a zero count could
    // come from tweens that never advanced.
    EXPECT_EQ(done, 64);
}

}  // namespace
