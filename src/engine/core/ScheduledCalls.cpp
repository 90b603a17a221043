/*
 * Keeps delayed and repeating callbacks and runs the due ones from Run. Add appends with rising
 * ids, so calls_ stays sorted and FindById can search it by halves. Cancelling only sets a flag;
 * Run erases flagged entries at its end, after the callbacks.
 */
#include "engine/core/ScheduledCalls.h"

#include <algorithm>

#include "engine/core/Clock.h"
#include "engine/core/Component.h"

namespace hw {

ScheduledCallId ScheduledCalls::Add(const Component* owner, std::function<void()> fn,
                                    float delaySec, float repeatSec) {
    if (!fn) return 0;
    Call c{nextId_++,
           owner != nullptr,
           Handle<Component>(owner),
           clock_.timeAsDouble() + std::max(0.0f, delaySec),
           repeatSec > 0 ? repeatSec : 0,
           false,
           std::move(fn)};
    calls_.push_back(std::move(c));
    return calls_.back().id;
}

ScheduledCalls::Call* ScheduledCalls::FindById(ScheduledCallId id) {
    auto it = std::lower_bound(calls_.begin(), calls_.end(), id,
                               [](const Call& c, ScheduledCallId v) { return c.id < v; });
    return it != calls_.end() && it->id == id ? &*it : nullptr;
}

void ScheduledCalls::Cancel(ScheduledCallId id) {
    if (Call* c = FindById(id)) c->cancelled = true;
}

void ScheduledCalls::CancelAll(const Component* owner) {
    Handle<Component> h(owner);
    for (Call& c : calls_)
        if (c.hasOwner && c.owner == h) c.cancelled = true;
}

bool ScheduledCalls::HasPending(const Component* owner) const {
    Handle<Component> h(owner);
    for (const Call& c : calls_)
        if (!c.cancelled && c.hasOwner && c.owner == h) return true;
    return false;
}

size_t ScheduledCalls::pendingCount() const {
    size_t n = 0;
    for (const Call& c : calls_) n += c.cancelled ? 0 : 1;
    return n;
}

void ScheduledCalls::Run() {
    if (calls_.empty()) return;
    const double now = clock_.timeAsDouble();
    const ScheduledCallId limit = nextId_;  // calls added while running wait for a later frame
    due_.clear();
    for (const Call& c : calls_)
        if (!c.cancelled && c.due <= now) due_.push_back({c.due, c.id});
    // By due time, then id, so calls due at the same moment run in the order they were added.
    std::sort(due_.begin(), due_.end());
    for (const auto& [when, id] : due_) {
        (void)when;
        Call* c = FindById(id);
        if (c == nullptr || c->cancelled || id >= limit) continue;
        if (c->hasOwner && !c->owner) {
            c->cancelled = true;  // owner destroyed: dropped, never called
            continue;
        }
        // Move the function out while it runs: it may schedule (growing calls_) or cancel.
        std::function<void()> fn = std::move(c->fn);
        // Flagged before the call, so a one-shot no longer counts as pending inside its own
        // callback.
        if (c->repeat <= 0) c->cancelled = true;
        fn();
        // Looked up again because fn may have grown calls_ and left the old pointer dangling.
        c = FindById(id);
        if (c != nullptr && !c->cancelled) {
            c->fn = std::move(fn);
            // Catch up at most one period per frame so a long pause does not fire a burst.
            c->due = std::max(c->due + c->repeat, now);
            // With due 1.0 and repeat 0.5, a run at 1.2 sets 1.5, keeping the rhythm; a run at 3.0
            // sets 3.5.
            if (c->due <= now) c->due = now + c->repeat;
        }
    }
    std::erase_if(calls_, [](const Call& c) { return c.cancelled; });
}

}  // namespace hw
