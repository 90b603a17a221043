/*
 * Runs posted jobs one at a time, in order, on a thread that the first Post starts; one mutex
 * guards the queue, and an empty job is dropped.
 */
#include "platform/WorkerThread.h"

namespace hw::platform {

WorkerThread::~WorkerThread() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    ready_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void WorkerThread::Post(Job job) {
    if (!job) return;
    std::lock_guard lock(mutex_);
    jobs_.push_back(std::move(job));
    if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
    ready_.notify_one();
}

void WorkerThread::Run() {
    while (true) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            ready_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            if (jobs_.empty()) return;  // stopping, and nothing left
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        // Called with the mutex released, so a job may itself call Post.
        job(stopping_);
    }
}

}  // namespace hw::platform
