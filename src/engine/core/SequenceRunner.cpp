#include "engine/core/SequenceRunner.h"

#include <algorithm>
#include <exception>

#include <spdlog/spdlog.h>

#include "engine/core/Clock.h"
#include "engine/core/Component.h"

namespace hw {

void Sequence::promise_type::unhandled_exception() {
    // Game code throws no exceptions; one escaping a sequence is a bug we cannot step past.
    spdlog::critical("exception escaped a timed sequence");
    std::terminate();
}

bool SequenceHandle::IsRunning() const {
    return runner_ != nullptr && runner_->IsRunning(slot_, gen_);
}

void SequenceHandle::Stop() const {
    if (runner_ != nullptr) runner_->Stop(slot_, gen_);
}

void WaitSeconds::await_suspend(Sequence::Handle h) {
    remaining -= h.promise().runner->clock().deltaTime();
    h.promise().wait = this;
}

bool WaitSeconds::Ready(const Clock& clock) {
    if (remaining <= 0) return true;
    remaining -= clock.deltaTime();
    return false;
}

void WaitSecondsUnscaled::await_suspend(Sequence::Handle h) {
    remaining -= h.promise().runner->clock().unscaledDeltaTime();
    h.promise().wait = this;
}

bool WaitSecondsUnscaled::Ready(const Clock& clock) {
    if (remaining <= 0) return true;
    remaining -= clock.unscaledDeltaTime();
    return false;
}

SequenceRunner::~SequenceRunner() {
    for (Entry& e : entries_)
        if (e.live && e.h) e.h.destroy();
}

SequenceHandle SequenceRunner::Start(Sequence seq, Component* owner) {
    if (!seq.valid()) return {};
    uint32_t slot;
    if (freeHead_ != 0) {
        slot = freeHead_;
        freeHead_ = entries_[slot].nextFree;
    } else {
        slot = static_cast<uint32_t>(entries_.size());
        entries_.push_back({});
    }
    Entry& e = entries_[slot];
    e.h = seq.Release();
    e.owner = owner;
    e.startFrame = clock_.frameCount();
    e.live = true;
    e.stopped = false;
    e.running = false;
    e.nextFree = 0;
    e.h.promise().runner = this;
    e.h.promise().entry = slot;
    if (owner != nullptr) ++owner->runningSequences_;
    order_.push_back(slot);
    SequenceHandle handle(this, slot, e.gen);
    Resume(slot);
    return handle;
}

void SequenceRunner::Resume(uint32_t slot) {
    entries_[slot].running = true;
    entries_[slot].h.promise().wait = nullptr;
    Sequence::Handle h = entries_[slot].h;
    h.resume();
    // Re-read: sequences started inside the step may have grown the table.
    Entry& e = entries_[slot];
    e.running = false;
    if (h.done() || e.stopped) Finish(slot);
}

void SequenceRunner::Finish(uint32_t slot) {
    Entry& e = entries_[slot];
    Sequence::Handle h = e.h;
    Component* owner = e.owner;
    e.h = {};
    e.owner = nullptr;
    e.live = false;
    e.stopped = false;
    ++e.gen;
    // The slot is reused only after Compact() removed it from the start order, so one slot
    // never appears twice in order_.
    orderDirty_ = true;
    if (owner != nullptr) --owner->runningSequences_;
    // Destroying the frame runs destructors of its locals, which may stop other sequences;
    // the entry is already free, so that is safe.
    if (h) h.destroy();
}

void SequenceRunner::Step() {
    const uint32_t frame = clock_.frameCount();
    const size_t n = order_.size();  // sequences started during this phase wait for next frame
    for (size_t i = 0; i < n; ++i) {
        uint32_t slot = order_[i];
        Entry& e = entries_[slot];
        if (!e.live || e.running) continue;
        if (e.stopped) {
            Finish(slot);
            continue;
        }
        if (e.startFrame == frame) continue;
        SequenceWait* wait = e.h.promise().wait;
        if (wait != nullptr && !wait->Ready(clock_)) continue;
        Resume(slot);
    }
    Compact();
}

void SequenceRunner::Compact() {
    if (!orderDirty_) return;
    orderDirty_ = false;
    // Stable compaction keeps the start order; dead slots go back to the free list here.
    size_t out = 0;
    for (uint32_t s : order_) {
        if (entries_[s].live) {
            order_[out++] = s;
        } else {
            entries_[s].nextFree = freeHead_;
            freeHead_ = s;
        }
    }
    order_.resize(out);
}

void SequenceRunner::Stop(uint32_t slot, uint32_t gen) {
    if (slot == 0 || slot >= entries_.size()) return;
    Entry& e = entries_[slot];
    if (!e.live || e.gen != gen) return;
    e.stopped = true;
}

void SequenceRunner::StopAllOwnedBy(const Component* owner) {
    if (owner == nullptr || owner->runningSequences_ == 0) return;
    for (Entry& e : entries_)
        if (e.live && e.owner == owner) e.stopped = true;
}

void SequenceRunner::CollectStopped() {
    for (uint32_t slot = 1; slot < entries_.size(); ++slot) {
        Entry& e = entries_[slot];
        if (e.live && e.stopped && !e.running) Finish(slot);
    }
    Compact();
}

void SequenceRunner::DestroyAll() {
    for (Entry& e : entries_)
        if (e.live) e.stopped = true;
    CollectStopped();
}

bool SequenceRunner::IsRunning(uint32_t slot, uint32_t gen) const {
    if (slot == 0 || slot >= entries_.size()) return false;
    const Entry& e = entries_[slot];
    return e.live && e.gen == gen && !e.stopped;
}

size_t SequenceRunner::RunningCount() const {
    size_t n = 0;
    for (const Entry& e : entries_)
        if (e.live && !e.stopped) ++n;
    return n;
}

}  // namespace hw
