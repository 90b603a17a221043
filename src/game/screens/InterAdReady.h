#pragma once
// Whether an interstitial is due and loaded right now: the victory screen plays its own win
// sound only after one was shown. One seam, so the screens do not depend on how the ad bridge
// answers this.

/// Tests put their own answer here (null: the bridge's).
inline bool (*interAdReadyOverride)() = nullptr;

bool InterAdReady();
