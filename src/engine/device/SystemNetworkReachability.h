#pragma once
// Reachability read from the system's network interfaces (getifaddrs). A desktop has no
// carrier network, so the answer is ReachableViaLocalArea or NotReachable.
//
// An interface counts when it is up and running (has a carrier), is not a loopback, and holds
// an IPv4 or IPv6 address that is not link-local: every interface that is merely switched on
// gets an IPv6 link-local address, which reaches no further than the cable.

#include <vector>

#include "engine/device/INetworkReachability.h"

namespace hw {

class SystemNetworkReachability : public INetworkReachability {
  public:
    /// One address of one interface, as the classification needs it.
    struct InterfaceAddress {
        bool up = false;
        bool running = false;
        bool loopback = false;
        bool hasAddress = false;  // an IPv4 or IPv6 address (other families are ignored)
        bool linkLocal = false;   // 169.254.0.0/16 or fe80::/10
    };

    NetworkReachability GetReachability() const override;

    static NetworkReachability Classify(const std::vector<InterfaceAddress>& addresses);
    /// The system's current list; empty when getifaddrs fails.
    static std::vector<InterfaceAddress> ReadInterfaces();
};

}  // namespace hw
