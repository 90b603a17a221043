#pragma once
// Calls run some seconds later on the game clock ("Invoke"). Due calls run in the scheduled
// phase in order of due time (ties: order of scheduling); a call scheduled during the phase
// waits at least until the next frame. A call with an owner is dropped once the owner is
// destroyed; an inactive owner still gets its calls.

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Handle.h"

namespace hw {

class Clock;
class Component;
using ScheduledCallId = uint32_t;

class ScheduledCalls {
  public:
    explicit ScheduledCalls(const Clock& clock) : clock_(clock) {}

    /// `owner` may be null (an engine-level call). `repeatSec` > 0 repeats the call.
    ScheduledCallId Add(const Component* owner, std::function<void()> fn, float delaySec,
                        float repeatSec = 0);
    void Cancel(ScheduledCallId id);
    void CancelAll(const Component* owner);
    bool HasPending(const Component* owner) const;
    size_t pendingCount() const;
    /// The scheduled phase.
    void Run();

  private:
    struct Call {
        ScheduledCallId id;
        bool hasOwner;
        Handle<Component> owner;
        double due;
        float repeat;
        bool cancelled;
        std::function<void()> fn;
    };
    Call* FindById(ScheduledCallId id);

    const Clock& clock_;
    std::vector<Call> calls_;                              // in id order
    std::vector<std::pair<double, ScheduledCallId>> due_;  // scratch, reused each frame
    ScheduledCallId nextId_ = 1;
    bool running_ = false;
};

}  // namespace hw
