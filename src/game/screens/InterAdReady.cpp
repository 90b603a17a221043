#include "game/screens/InterAdReady.h"

bool InterAdReady() {
    if (interAdReadyOverride != nullptr) return interAdReadyOverride();
    // The ad bridge of this build shows no interstitial (its request only runs the callback),
    // so none is ever ready; this answer moves to the bridge's own check when it gets one.
    return false;
}
