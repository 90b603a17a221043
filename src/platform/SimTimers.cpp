#include "platform/SimTimers.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "platform/MainThreadQueue.h"

namespace hw::platform {

SimTimers::SimTimers(MainThreadQueue& queue) : state_(std::make_shared<State>()) {
    state_->queue = &queue;
}

SimTimers::~SimTimers() {
    state_->alive = false;
    state_->timers.clear();
}

double SimTimers::Now() {
    const hw::Engine* e = hw::Engine::CurrentOrNull();
    return e != nullptr ? e->clock().unscaledTimeAsDouble() : 0.0;
}

void SimTimers::After(double delaySec, std::function<void()> fn) {
    if (!fn) return;
    state_->timers.push_back({Now() + std::max(0.0, delaySec), state_->nextOrder++, std::move(fn)});
    PostPump(state_);
}

void SimTimers::Clear() {
    state_->timers.clear();
}

size_t SimTimers::pending() const {
    return state_->timers.size();
}

void SimTimers::PostPump(const std::shared_ptr<State>& state) {
    if (state->pumpPosted || state->timers.empty()) return;
    state->pumpPosted = true;
    // The pump keeps the state alive; `alive` says whether its owner still is.
    state->queue->Post([state] { Pump(state); });
}

void SimTimers::Pump(const std::shared_ptr<State>& state) {
    state->pumpPosted = false;
    if (!state->alive) return;
    const double now = Now();
    // Take the due ones out first: a timer's function may set new timers (they wait for the
    // next frame) or clear them all.
    std::vector<Timer> due;
    for (auto it = state->timers.begin(); it != state->timers.end();) {
        if (it->due <= now) {
            due.push_back(std::move(*it));
            it = state->timers.erase(it);
        } else {
            ++it;
        }
    }
    std::sort(due.begin(), due.end(), [](const Timer& a, const Timer& b) {
        return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    for (Timer& t : due) {
        if (!state->alive) return;  // a function tore the owner down
        t.fn();
    }
    if (state->alive) PostPump(state);
}

}  // namespace hw::platform
