// Frames must not allocate once an animated scene is set up: a counting global operator new
// shows whether the per-frame paths (advance, apply, world transforms, draw items,
// particle updates) stay within the buffers reserved at load.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/anim/AnimationState.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/anim/Skeleton.h"
#include "engine/anim/SkeletonDrawItems.h"
#include "engine/anim/SkeletonFixture.h"

// GCC pairs the replaced operators with malloc/free and reports a false mismatch.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

namespace {
// Limits counting to the frame loop, so allocations by setup and by the test framework are left
// out. Both variables are atomic because the replaced operators serve every thread in the process.
std::atomic<bool> gCounting{false};
std::atomic<int> gAllocations{0};
}  // namespace

// Every form is replaced so allocation and release always pair up (sanitizers check it).
namespace {
// A size of 0 becomes 1 because malloc(0) may return null, which the throwing operators would take
// for exhausted memory.
void* CountedAlloc(std::size_t size) {
    if (gCounting.load(std::memory_order_relaxed)) gAllocations.fetch_add(1);
    return std::malloc(size ? size : 1);
}
void* CountedAlignedAlloc(std::size_t size, std::align_val_t align) {
    if (gCounting.load(std::memory_order_relaxed)) gAllocations.fetch_add(1);
    std::size_t a = static_cast<std::size_t>(align);
    // Rounds the size up to a multiple of the alignment, as aligned_alloc traditionally requires.
    // For 100 bytes at alignment 64 this is (100 + 63) / 64 * 64 = 128.
    return std::aligned_alloc(a, (size + a - 1) / a * a);
}
}  // namespace

// The throwing forms must never return null, so a failed allocation becomes bad_alloc here.
void* operator new(std::size_t size) {
    if (void* p = CountedAlloc(size)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    if (void* p = CountedAlloc(size)) return p;
    throw std::bad_alloc();
}
// The nothrow forms hand a null straight back, since their callers test for it.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return CountedAlloc(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return CountedAlloc(size);
}
void* operator new(std::size_t size, std::align_val_t align) {
    if (void* p = CountedAlignedAlloc(size, align)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t align) {
    if (void* p = CountedAlignedAlloc(size, align)) return p;
    throw std::bad_alloc();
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
// Memory from aligned_alloc is released with plain free, so the aligned forms need no separate
// path.
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}

namespace hw {
namespace {

class ConstRandom : public ParticleRandom {
  public:
    // Steps 0.13, 0.26 and so on to 0.91, then restarts at 0.05. After that the highest value is
    // about 0.96, so results stay below 1. It holds no buffer and needs no allocation of its own.
    float Next01() override { return v_ = v_ > 0.9f ? 0.05f : v_ + 0.13f; }

  private:
    float v_ = 0;
};

// All buffers are set up before counting starts, and the loop then runs the whole per-frame path.
// Any growth of a container inside it shows up as a nonzero count.
TEST(AllocationTest, AnimatedFramesAllocateNothing) {
    auto data = test::LoadCharacter();
    Skeleton skeleton(data);
    AnimationState state(data);
    int completions = 0;
    state.SetCompleteListener([&completions](int, const TrackEntry&) { ++completions; });
    state.SetAnimation(0, "run", true);
    state.SetAnimation(1, "idle", true);
    std::vector<SkeletonDrawItem> items;
    items.reserve(data->slots.size());

    // A rate of 200 with lifetimes around 0.4 s asks for about 80 live particles, more than the 64
    // allowed, so the run also exercises a full particle buffer.
    auto fx = ParticleEffectData::Parse(R"({"duration": 0.5, "looping": true, "rate": 200,
        "bursts": [{"time": 0, "count": 20}], "lifetime": [0.2, 0.6], "spread": 360,
        "gravity": [0, -5], "sizeOverLife": {"start": 1, "end": 0},
        "colorOverLife": {"start": "ffffffff", "end": "ffffff00"}, "maxParticles": 64})",
                                        "fx.json");
    ASSERT_TRUE(fx);
    ParticleSystem particles(fx);
    particles.Play();
    ConstRandom random;
    std::vector<ParticleDrawItem> drops;
    drops.reserve(64);

    gAllocations = 0;
    gCounting = true;
    // 240 frames are 4 s, enough for eight rounds of the 0.5 s effect, so restarts and repeated
    // bursts fall inside the counted window.
    for (int frame = 0; frame < 240; ++frame) {
        state.Update(1 / 60.0f);
        state.Apply(skeleton);
        skeleton.UpdateWorldTransform(Mat2D::TRS({1, 2}, 10, {-1, 1}));
        CollectDrawItems(skeleton, items);
        particles.Update(1 / 60.0f, random);
        particles.CollectDrawItems(drops);
    }
    // Counting stops before the checks, because the test macros may allocate.
    gCounting = false;
    EXPECT_EQ(gAllocations.load(), 0);
    EXPECT_GT(completions, 0) << "completion delivery is part of the checked path";
    EXPECT_EQ(items.size(), 3u);
    EXPECT_FALSE(drops.empty());
}

}  // namespace
}  // namespace hw
