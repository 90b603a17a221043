#pragma once
// MainThreadQueue: how work finished on a worker thread (an HTTP fetch, a batch upload) reaches
// the game. Any thread may Post; the main thread runs what was posted, in posting order, when it
// calls Drain once per frame (PlatformDispatcher does, in the Update phase). A task posted while
// Drain runs waits for the next frame, so a task that posts itself cannot stall a frame.

#include <functional>
#include <mutex>
#include <vector>

namespace hw::platform {

class MainThreadQueue {
  public:
    void Post(std::function<void()> task);
    /// Runs the tasks posted before this call; returns how many ran.
    size_t Drain();
    size_t pending() const;

  private:
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> tasks_;
};

}  // namespace hw::platform
