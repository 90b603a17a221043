/*
 * Requests a review flow in a sequence, waits for the answer and launches the flow; without a
 * service, or when the request fails, it opens the store page instead. The service's callbacks
 * reach the sequence only through a shared State, which the waits poll.
 */
#include "game/screens/IAReviewManager.h"

#include <spdlog/spdlog.h>

#include <memory>

#include "engine/device/UrlOpener.h"
#include "game/toolkit/Services.h"
#include "platform/PlatformServices.h"

std::string IAReviewManager::StoreLink(const std::string& uri, const std::string& packageId) {
    std::string out;
    // The loop has no step of its own: a match moves i on by three, any other character by one.
    // Inserted text is not scanned again, so a "{0}" inside packageId stays as it is.
    for (size_t i = 0; i < uri.size();) {
        if (uri.compare(i, 3, "{0}") == 0) {
            out += packageId;
            i += 3;
        } else {
            out += uri[i++];
        }
    }
    return out;
}

void IAReviewManager::RequestReview() {
    if (!gameObject().activeInHierarchy()) {
        spdlog::warn("review: the review manager is inactive; no review flow started");
        return;
    }
    StartSequence(requestReview());
}

hw::Sequence IAReviewManager::requestReview() {
    spdlog::info("review");
    hw::platform::PlatformServices* services = hw::platform::PlatformServices::current();
    hw::platform::IReviewService* review = services != nullptr ? services->review.get() : nullptr;
    // The completion may arrive after this component is gone: it only writes this shared state.
    struct State {
        bool done = false;
        hw::platform::ReviewRequestResult result;
        bool launched = false;
    };
    auto state = std::make_shared<State>();
    if (review != nullptr) {
        review->RequestReviewFlow([state](const hw::platform::ReviewRequestResult& r) {
            state->result = r;
            state->done = true;
        });
        co_await hw::WaitUntil([state] { return state->done; });
    } else {
        // Only the error is set: this path relies on ok being false by default, since review is
        // null here and the launch below dereferences it.
        state->result.error = "no in-app review service";
    }
    spdlog::info("review result {}", state->result.ok ? "ok" : "error: " + state->result.error);
    if (state->result.ok) {
        review->LaunchReviewFlow(state->result.info, [state] { state->launched = true; });
        // The launch callback carries no result, so after a launch the store page is not opened,
        // whatever the player did.
        co_await hw::WaitUntil([state] { return state->launched; });
        co_return;
    }
    OpenStorePage();
}

void IAReviewManager::OpenStorePage() {
    const std::string url = StoreLink(AndroidRatingURI, Services::packageId);
    if (url.empty()) {
        spdlog::warn("Unable to open URL, invalid OS");
        return;
    }
    if (Services::links == nullptr) {
        spdlog::warn("review: no link opener; the store page {} is not opened", url);
        return;
    }
    spdlog::info("review: opening the store page {}", url);
    Services::links->OpenURL(url);
}
