// Reachability in a browser page: the browser's own online flag, and the connection type where
// the browser tells it (a phone on mobile data says "cellular").
#include <emscripten.h>

#include "engine/device/SystemNetworkReachability.h"

namespace hw {

namespace {

// 0 offline, 1 on a cellular connection, 2 online otherwise.
EM_JS(int, hw_web_reachability, (), {
    if (typeof navigator === "undefined" || navigator.onLine === false) return 0;
    const c = navigator.connection;
    return c && c.type === "cellular" ? 1 : 2;
});

}  // namespace

NetworkReachability SystemNetworkReachability::GetReachability() const {
    switch (hw_web_reachability()) {
        case 0: return NetworkReachability::NotReachable;
        case 1: return NetworkReachability::ReachableViaCarrier;
        default: return NetworkReachability::ReachableViaLocalArea;
    }
}

}  // namespace hw
