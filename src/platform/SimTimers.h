#pragma once
// SimTimers: how the desktop stand-ins make things happen "later" without a thread. A timer is
// due after some seconds of the engine's unscaled clock (ads keep loading while the game is
// paused, as on a phone); due timers run from the main-thread queue, i.e. inside
// PlatformDispatcher's Update, in the order they fell due (ties: the order they were set).
// One pump task is posted per frame while any timer is pending; nothing runs on a worker
// thread, so a run on the fixed clock repeats exactly.
//
// Without an engine the clock reads 0: only timers of 0 seconds ever fall due.
// Destroying the timers drops what is pending; a pump still in the queue then does nothing.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace hw::platform {

class MainThreadQueue;

class SimTimers {
  public:
    explicit SimTimers(MainThreadQueue& queue);
    ~SimTimers();
    SimTimers(const SimTimers&) = delete;
    SimTimers& operator=(const SimTimers&) = delete;

    /// Runs `fn` on the main thread once `delaySec` (unscaled) has passed; at the earliest in
    /// the next drain of the queue, never inside this call.
    void After(double delaySec, std::function<void()> fn);
    /// Runs `fn` in the next drain (what an SDK callback delivered "on the next frame" is).
    void Next(std::function<void()> fn) { After(0, std::move(fn)); }
    /// Drops every pending timer.
    void Clear();
    size_t pending() const;

    /// The unscaled clock the timers use (the current engine's; 0 without one).
    static double Now();

  private:
    struct Timer {
        double due;
        uint64_t order;
        std::function<void()> fn;
    };
    struct State {
        MainThreadQueue* queue = nullptr;
        std::vector<Timer> timers;
        uint64_t nextOrder = 0;
        bool pumpPosted = false;
        bool alive = true;  // false once the owner is gone
    };
    static void Pump(const std::shared_ptr<State>& state);
    static void PostPump(const std::shared_ptr<State>& state);

    std::shared_ptr<State> state_;
};

}  // namespace hw::platform
