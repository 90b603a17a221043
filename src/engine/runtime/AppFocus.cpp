#include "engine/runtime/AppFocus.h"

#include <algorithm>

namespace hw {

AppFocus::Id AppFocus::Subscribe(Listener listener) {
    Id id = nextId_++;
    listeners_.emplace_back(id, std::move(listener));
    return id;
}

void AppFocus::Unsubscribe(Id id) {
    std::erase_if(listeners_, [id](const auto& e) { return e.first == id; });
}

void AppFocus::Notify(bool foreground) {
    if (foreground == foreground_) return;
    foreground_ = foreground;
    // A copy: a listener may subscribe or unsubscribe while we deliver.
    auto listeners = listeners_;
    // Plain members rather than a structured binding: lambdas may capture those only from
    // C++20 compilers newer than some we build with.
    for (auto& entry : listeners) {
        const auto id = entry.first;
        bool stillThere = std::any_of(listeners_.begin(), listeners_.end(),
                                      [&](const auto& e) { return e.first == id && e.second; });
        if (stillThere && entry.second) entry.second(foreground);
    }
}

void AppFocus::Reset() {
    listeners_.clear();
    foreground_ = true;
}

}  // namespace hw
