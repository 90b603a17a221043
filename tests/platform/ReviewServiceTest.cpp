// The desktop's in-app review stand-in: its request always fails, and like a phone's it
// answers later, on the main thread's next dispatch, never inside the call.

#include <gtest/gtest.h>

#include "platform/MainThreadQueue.h"
#include "platform/review/DesktopReviewService.h"

namespace {

TEST(DesktopReviewService, RequestFailsOnTheNextDispatchAndLaunchCompletes) {
    hw::platform::MainThreadQueue queue;
    hw::platform::DesktopReviewService review(queue);
    int calls = 0;
    hw::platform::ReviewRequestResult got;
    got.ok = true;
    review.RequestReviewFlow([&](const hw::platform::ReviewRequestResult& r) {
        ++calls;
        got = r;
    });
    EXPECT_EQ(calls, 0) << "never inside the call";
    queue.Drain();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(got.ok);
    EXPECT_FALSE(got.error.empty());

    bool closed = false;
    review.LaunchReviewFlow({}, [&] { closed = true; });
    EXPECT_FALSE(closed);
    queue.Drain();
    EXPECT_TRUE(closed);
}

}  // namespace
