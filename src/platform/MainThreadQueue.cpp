/*
 * Passes tasks between threads through a vector guarded by a mutex.
 */
#include "platform/MainThreadQueue.h"

#include <utility>

namespace hw::platform {

void MainThreadQueue::Post(std::function<void()> task) {
    if (!task) return;
    std::lock_guard lock(mutex_);
    tasks_.push_back(std::move(task));
}

size_t MainThreadQueue::Drain() {
    std::vector<std::function<void()>> now;
    {
        // The lock ends before the tasks run: one that calls Post would otherwise deadlock on the
        // mutex.
        std::lock_guard lock(mutex_);
        now.swap(tasks_);
    }
    for (auto& t : now) t();
    return now.size();
}

size_t MainThreadQueue::pending() const {
    std::lock_guard lock(mutex_);
    return tasks_.size();
}

}  // namespace hw::platform
