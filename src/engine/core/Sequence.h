#pragma once
// Timed sequences: C++20 coroutines owned by a component and stepped once per frame.
//
//     hw::Sequence Blink(int times) {
//         for (int i = 0; i < times; ++i) {
//             renderer->SetVisible(i % 2 == 0);
//             co_await hw::WaitSeconds(0.2f);   // game clock
//         }
//     }
//     seq = StartSequence(Blink(3));          // inside a component; the first step runs here
//
// Rules (the sequence runner enforces them):
// - The first step runs inside StartSequence. A suspended sequence is resumed once per frame
//   in the sequence phase, never in the frame it was started, in the order sequences started.
// - Stopping a sequence, or deactivating or destroying its owner, only marks it: a step that is
//   running goes on to its next co_await and the coroutine frame is destroyed there.
// - Across a co_await the body may use its owner's `this` (the owner outlives the sequence);
//   every other object must be reached through a Handle checked after each resume.
// - Frames come from FramePool; resuming never allocates.

#include "engine/core/Coroutine.h"
#include <cstdint>
#include <utility>

#include "engine/core/FramePool.h"

namespace hw {

class Clock;
class SequenceRunner;

/// What a suspended sequence waits for; lives in the coroutine frame while it waits.
struct SequenceWait {
    /// Polled once per sequence phase; true resumes the sequence.
    virtual bool Ready(const Clock& clock) = 0;

  protected:
    ~SequenceWait() = default;
};

class Sequence {
  public:
    struct promise_type {
        SequenceWait* wait = nullptr;  // nullptr: resume at the next sequence phase
        SequenceRunner* runner = nullptr;
        uint32_t entry = 0;  // runner slot while running

        Sequence get_return_object() {
            return Sequence(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
        static void* operator new(size_t size) { return FramePool::Allocate(size); }
        static void operator delete(void* p, size_t size) { FramePool::Free(p, size); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence() = default;
    Sequence(Sequence&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Sequence& operator=(Sequence&& o) noexcept {
        if (this != &o) {
            Reset();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence() { Reset(); }

    bool valid() const { return static_cast<bool>(h_); }
    /// Hands the frame over (to the runner).
    Handle Release() { return std::exchange(h_, {}); }

  private:
    explicit Sequence(Handle h) : h_(h) {}
    void Reset() {
        if (h_) h_.destroy();
        h_ = {};
    }
    Handle h_;
};

/// Identifies one started sequence; reads "not running" once it ended, was stopped or its
/// owner went away. Must not outlive the engine that started it.
class SequenceHandle {
  public:
    SequenceHandle() = default;
    SequenceHandle(SequenceRunner* runner, uint32_t slot, uint32_t gen)
        : runner_(runner), slot_(slot), gen_(gen) {}
    bool IsRunning() const;
    /// Marks the sequence stopped (see the rules above); no-op when it is not running.
    void Stop() const;
    explicit operator bool() const { return IsRunning(); }
    bool operator==(const SequenceHandle&) const = default;

    /// Awaiting a handle waits (one frame at a time) until that sequence has ended. The awaiter
    /// holds a copy, so reassigning the awaited field meanwhile does not change what is awaited.
    struct Awaiter;
    Awaiter operator co_await() const;

  private:
    SequenceRunner* runner_ = nullptr;
    uint32_t slot_ = 0, gen_ = 0;
};

struct SequenceHandle::Awaiter : SequenceWait {
    explicit Awaiter(SequenceHandle t) : target(t) {}
    bool await_ready() const { return !target.IsRunning(); }
    void await_suspend(Sequence::Handle h) { h.promise().wait = this; }
    void await_resume() const noexcept {}
    bool Ready(const Clock&) override { return !target.IsRunning(); }
    SequenceHandle target;
};

inline SequenceHandle::Awaiter SequenceHandle::operator co_await() const {
    return Awaiter(*this);
}

/// `co_await NextFrame{}`: resume in the next frame's sequence phase.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) noexcept { h.promise().wait = nullptr; }
    void await_resume() const noexcept {}
};

/// Waits `seconds` on the game clock: every frame subtract the frame time and wait one frame,
/// until the remainder is <= 0 (a wait of 0 or less does not suspend).
struct WaitSeconds : SequenceWait {
    explicit WaitSeconds(float seconds) : remaining(seconds) {}
    bool await_ready() const noexcept { return remaining <= 0; }
    void await_suspend(Sequence::Handle h);
    void await_resume() const noexcept {}
    bool Ready(const Clock& clock) override;
    float remaining;
};

/// As WaitSeconds, on the unscaled clock (keeps running while the game is paused).
struct WaitSecondsUnscaled : SequenceWait {
    explicit WaitSecondsUnscaled(float seconds) : remaining(seconds) {}
    bool await_ready() const noexcept { return remaining <= 0; }
    void await_suspend(Sequence::Handle h);
    void await_resume() const noexcept {}
    bool Ready(const Clock& clock) override;
    float remaining;
};

/// Resumes at the first sequence phase where `pred()` is true (checked at once first).
template <class Pred>
struct WaitUntil : SequenceWait {
    explicit WaitUntil(Pred p) : pred(std::move(p)) {}
    bool await_ready() { return static_cast<bool>(pred()); }
    void await_suspend(Sequence::Handle h) { h.promise().wait = this; }
    void await_resume() const noexcept {}
    bool Ready(const Clock&) override { return static_cast<bool>(pred()); }
    Pred pred;
};
template <class Pred>
WaitUntil(Pred) -> WaitUntil<Pred>;

}  // namespace hw
