#pragma once
// IAReviewManager: runs the platform's in-app review flow (request, then launch), and when the
// service cannot give one opens the app's store page instead: AndroidRatingURI with every "{0}"
// replaced by the app's package id, always through the link opener. A scene singleton.
//
// Authored: AndroidRatingURI, IOSRatingURI, STORE_APP_ID (the last two are kept for a store
// that identifies apps by number; no flow of this game uses them).

#include <string>

#include "engine/core/Sequence.h"
#include "game/toolkit/Singleton.h"

class IAReviewManager : public Singleton<IAReviewManager> {
  public:
    std::string AndroidRatingURI = "https://play.google.com/store/apps/details?id={0}";
    std::string IOSRatingURI;
    std::string STORE_APP_ID;

    /// Starts the review flow (it completes over the next frames).
    void RequestReview();
    /// The store page: AndroidRatingURI with "{0}" replaced by `packageId`.
    static std::string StoreLink(const std::string& uri, const std::string& packageId);

  private:
    hw::Sequence requestReview();
    void OpenStorePage();
};
