// The web build's WorkerThread: the page has no threads, so a job runs as it is posted, on the
// main thread. Its result still reaches the game through the MainThreadQueue, in a later frame,
// exactly as the desktop's worker delivers it.
#include "platform/WorkerThread.h"

namespace hw::platform {

WorkerThread::~WorkerThread() {
    stopping_ = true;
}

void WorkerThread::Post(Job job) {
    if (!job) return;
    job(stopping_);
}

void WorkerThread::Run() {}

}  // namespace hw::platform
