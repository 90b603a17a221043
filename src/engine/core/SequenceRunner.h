#pragma once
// Owns the frames of all running timed sequences and steps them in the sequence phase.
// Entries sit in a slot table (stable ids for SequenceHandle) plus a start-order list, so
// stepping is in start order and neither starting nor finishing reallocates in steady state.

#include <cstdint>
#include <vector>

#include "engine/core/Sequence.h"

namespace hw {

class Clock;
class Component;

class SequenceRunner {
  public:
    explicit SequenceRunner(const Clock& clock) : clock_(clock) {}
    ~SequenceRunner();
    SequenceRunner(const SequenceRunner&) = delete;
    SequenceRunner& operator=(const SequenceRunner&) = delete;

    /// Takes the sequence, runs its first step now and returns its handle (not running when
    /// it finished in that step). `owner` may be null for engine-level sequences.
    SequenceHandle Start(Sequence seq, Component* owner);
    /// Resumes every sequence that is due, in start order (the sequence phase).
    void Step();
    /// Marks one sequence stopped; its frame goes at its next co_await or the next collect.
    void Stop(uint32_t slot, uint32_t gen);
    /// Marks every sequence owned by `owner` stopped.
    void StopAllOwnedBy(const Component* owner);
    /// Destroys the frames of stopped sequences that are not running (before objects are freed).
    void CollectStopped();
    /// Stops and destroys every sequence (engine shutdown; owners must still exist).
    void DestroyAll();
    bool IsRunning(uint32_t slot, uint32_t gen) const;
    /// Sequences started and not yet ended or stopped.
    size_t RunningCount() const;
    const Clock& clock() const { return clock_; }

  private:
    struct Entry {
        Sequence::Handle h;
        Component* owner =
            nullptr;  // valid while the entry lives: owners are freed only after CollectStopped
        uint32_t gen = 1;
        uint32_t startFrame = 0;
        uint32_t nextFree = 0;
        bool live = false;
        bool stopped = false;
        bool running = false;
    };
    void Resume(uint32_t slot);
    void Finish(uint32_t slot);
    void Compact();

    const Clock& clock_;
    std::vector<Entry> entries_ = std::vector<Entry>(1);  // slot 0 unused
    std::vector<uint32_t> order_;
    uint32_t freeHead_ = 0;
    bool orderDirty_ = false;
};

}  // namespace hw
