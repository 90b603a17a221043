#pragma once
// The platform's in-app review service, as the rating prompt uses it: ask for a review flow,
// then launch it with what the request returned. Both steps complete later, on the main thread.

#include <functional>
#include <string>

namespace hw::platform {

/// What a successful request hands back; opaque to the game.
struct ReviewInfo {
    std::string token;
};

struct ReviewRequestResult {
    bool ok = false;
    /// Why the request failed ("" when ok).
    std::string error;
    ReviewInfo info;
};

class IReviewService {
  public:
    virtual ~IReviewService() = default;

    /// Completes once, on the main thread, with review info or an error.
    virtual void RequestReviewFlow(std::function<void(const ReviewRequestResult&)> done) = 0;
    /// Shows the platform's review sheet; completes once, on the main thread, when it closes.
    /// The game does not learn whether the player rated.
    virtual void LaunchReviewFlow(const ReviewInfo& info, std::function<void()> done) = 0;
};

}  // namespace hw::platform
