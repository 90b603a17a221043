/*
 * Decides whether the machine has a usable network by taking a new snapshot of its interface
 * addresses on each query. ReadInterfaces reduces the system list to plain flags, and Classify
 * judges those flags without touching the system, so it can be run on hand-made lists.
 */
#include "engine/device/SystemNetworkReachability.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <cerrno>
#include <cstring>

#include <spdlog/spdlog.h>

namespace hw {

NetworkReachability SystemNetworkReachability::Classify(
    const std::vector<InterfaceAddress>& addresses) {
    for (const InterfaceAddress& a : addresses)
        if (a.up && a.running && !a.loopback && a.hasAddress && !a.linkLocal)
            return NetworkReachability::ReachableViaLocalArea;
    return NetworkReachability::NotReachable;
}

std::vector<SystemNetworkReachability::InterfaceAddress>
SystemNetworkReachability::ReadInterfaces() {
    std::vector<InterfaceAddress> out;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) {
        spdlog::warn("network reachability: getifaddrs failed: {}", std::strerror(errno));
        // An empty list makes Classify answer NotReachable, so a failed query counts as offline.
        return out;
    }
    for (ifaddrs* it = list; it; it = it->ifa_next) {
        InterfaceAddress a;
        a.up = (it->ifa_flags & IFF_UP) != 0;
        a.running = (it->ifa_flags & IFF_RUNNING) != 0;
        a.loopback = (it->ifa_flags & IFF_LOOPBACK) != 0;
        // ifa_addr can be null for an interface without an address; such entries keep hasAddress
        // false and Classify passes over them.
        if (it->ifa_addr && it->ifa_addr->sa_family == AF_INET) {
            a.hasAddress = true;
            auto* in = reinterpret_cast<const sockaddr_in*>(it->ifa_addr);
            uint32_t ip = ntohl(in->sin_addr.s_addr);
            a.linkLocal = (ip >> 16) == 0xA9FE;  // 169.254.x.x
        } else if (it->ifa_addr && it->ifa_addr->sa_family == AF_INET6) {
            a.hasAddress = true;
            auto* in6 = reinterpret_cast<const sockaddr_in6*>(it->ifa_addr);
            const uint8_t* b = in6->sin6_addr.s6_addr;
            // The prefix is ten bits long, so the mask keeps only the top two bits of the second
            // byte: fe80 to febf match, fec0 does not.
            a.linkLocal = b[0] == 0xFE && (b[1] & 0xC0) == 0x80;
        }
        out.push_back(a);
    }
    freeifaddrs(list);
    return out;
}

NetworkReachability SystemNetworkReachability::GetReachability() const {
    return Classify(ReadInterfaces());
}

}  // namespace hw
