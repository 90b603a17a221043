#pragma once
// WorkerThread: one background thread running jobs in the order posted, for stand-in work that
// must not run on the main thread (network exchanges, file syncs). Results go back through the
// MainThreadQueue. The thread starts with the first job.
//
// Destruction sets `stopping` and joins: jobs already posted still run, in order, and see
// `stopping` true, so a network job gives up at once while a file write still completes.

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace hw::platform {

class WorkerThread {
  public:
    using Job = std::function<void(const std::atomic<bool>& stopping)>;

    WorkerThread() = default;
    ~WorkerThread();
    WorkerThread(const WorkerThread&) = delete;
    WorkerThread& operator=(const WorkerThread&) = delete;

    void Post(Job job);

  private:
    void Run();

    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<Job> jobs_;
    std::atomic<bool> stopping_{false};
    std::thread thread_;
};

}  // namespace hw::platform
