/*
 * Both calls hand the callback to a job on the main-thread queue, so it runs from that job and not
 * inside the call; an empty callback is skipped.
 */
#include "platform/review/DesktopReviewService.h"

#include <utility>

namespace hw::platform {

void DesktopReviewService::RequestReviewFlow(
    std::function<void(const ReviewRequestResult&)> done) {
    mainThread_.Post([done = std::move(done)] {
        ReviewRequestResult result;
        result.error = kNoService;
        if (done) done(result);
    });
}

void DesktopReviewService::LaunchReviewFlow(const ReviewInfo&, std::function<void()> done) {
    mainThread_.Post([done = std::move(done)] {
        if (done) done();
    });
}

}  // namespace hw::platform
