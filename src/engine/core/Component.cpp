/*
 * Forwards a component's requests to the engine of its object, passing `this` as owner so
 * sequences and scheduled calls can be stopped or looked up per component. While gameObject_ is
 * null, starting and scheduling are refused and cancelling does nothing. transform() and engine()
 * need it set.
 */
#include "engine/core/Component.h"

#include <spdlog/spdlog.h>

#include "engine/core/Engine.h"

namespace hw {

Transform& Component::transform() const {
    return gameObject_->transform();
}

Engine& Component::engine() const {
    return gameObject_->engine();
}

void Component::SetEnabled(bool on) {
    if (enabled_ == on) return;
    // Stored before the engine is told, so ComponentEnabledChanged finds the new value in place.
    enabled_ = on;
    if (gameObject_ != nullptr) gameObject_->engine().ComponentEnabledChanged(*this);
}

SequenceHandle Component::StartSequence(Sequence seq) {
    // Only the object's state counts here: a disabled component on an active object may still
    // start one.
    if (gameObject_ == nullptr || destroyed_ || !gameObject_->activeInHierarchy()) {
        spdlog::warn("sequence not started: object '{}' is not active",
                     gameObject_ ? gameObject_->name() : std::string("?"));
        return {};  // `seq` goes out of scope here and destroys the frame unrun
    }
    return engine().sequences().Start(std::move(seq), this);
}

void Component::StopSequence(const SequenceHandle& seq) {
    seq.Stop();
}

void Component::StopAllSequences() {
    if (gameObject_ != nullptr) engine().sequences().StopAllOwnedBy(this);
}

ScheduledCallId Component::Invoke(std::function<void()> fn, float delaySec) {
    // Returns 0 when refused; unlike in StartSequence, an inactive object is accepted.
    if (destroyed_ || gameObject_ == nullptr) return 0;
    return engine().scheduledCalls().Add(this, std::move(fn), delaySec);
}

ScheduledCallId Component::InvokeRepeating(std::function<void()> fn, float delaySec,
                                           float repeatSec) {
    if (destroyed_ || gameObject_ == nullptr) return 0;
    return engine().scheduledCalls().Add(this, std::move(fn), delaySec, repeatSec);
}

void Component::CancelInvoke() {
    if (gameObject_ != nullptr) engine().scheduledCalls().CancelAll(this);
}

void Component::CancelInvoke(ScheduledCallId id) {
    if (gameObject_ != nullptr) engine().scheduledCalls().Cancel(id);
}

bool Component::IsInvoking() const {
    return gameObject_ != nullptr && gameObject_->engine().scheduledCalls().HasPending(this);
}

}  // namespace hw
