#pragma once
// DesktopReviewService: the desktop has no in-app review sheet, so every request fails (on the
// next dispatch of the main-thread queue, as a phone's would arrive later); callers then fall
// back to the store page.

#include "platform/MainThreadQueue.h"
#include "platform/review/IReviewService.h"

namespace hw::platform {

class DesktopReviewService : public IReviewService {
  public:
    static constexpr const char* kNoService = "no in-app review service on the desktop";

    explicit DesktopReviewService(MainThreadQueue& mainThread) : mainThread_(mainThread) {}

    void RequestReviewFlow(std::function<void(const ReviewRequestResult&)> done) override;
    void LaunchReviewFlow(const ReviewInfo& info, std::function<void()> done) override;

  private:
    MainThreadQueue& mainThread_;
};

}  // namespace hw::platform
