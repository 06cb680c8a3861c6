/*
 * Turns the operating system's interface list into a single reachability answer. Reachability
 * first looks for an override held by the current runtime and, without one, feeds the result of
 * Interfaces to Classify. Classify depends on nothing but its argument, so it gives the same
 * answer for a hand-built list as for a real one. IsRoutable and IsCarrier supply the two
 * judgements it rests on: the first while the list is built, the second while it is read.
 */
#include "engine/platform/Network.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <array>
#include <string_view>

#include "engine/core/Runtime.h"

namespace engine {
namespace {

// The override belongs to a runtime, so one test's answer never reaches another's.
struct ReachabilityOverride final : RuntimeService {
    // Empty means the OS is asked; an override of NotReachable is a real answer and is returned as
    // such.
    std::optional<NetworkReachability> Value;
};

bool IsRoutable(const sockaddr* address) {
    if (address == nullptr)
        return false;
    if (address->sa_family == AF_INET) {
        const auto* v4 = reinterpret_cast<const sockaddr_in*>(address);
        const uint32_t host = ntohl(v4->sin_addr.s_addr);
        return (host & 0xFFFF0000u) != 0xA9FE0000u;  // 169.254/16 is link-local
    }
    if (address->sa_family == AF_INET6) {
        const auto* v6 = reinterpret_cast<const sockaddr_in6*>(address);
        const uint8_t* bytes = v6->sin6_addr.s6_addr;
        // The prefix is ten bits long, so only the top two bits of the second byte count: fe80 to
        // febf match, fec0 does not.
        return !(bytes[0] == 0xFE && (bytes[1] & 0xC0) == 0x80);  // fe80::/10 is link-local
    }
    return false;
}

bool IsCarrier(std::string_view name) {
    constexpr std::array<std::string_view, 4> prefixes = {"wwan", "rmnet", "ccmni", "pdp"};
    for (auto prefix : prefixes) {
        if (name.starts_with(prefix))
            return true;
    }
    return false;
}

}  // namespace

NetworkReachability Network::Classify(const std::vector<NetworkInterfaceInfo>& interfaces) {
    bool carrier = false;
    // A local-area interface settles the answer at once, but a carrier one is only remembered,
    // since a later entry may still win.
    for (const auto& info : interfaces) {
        if (!info.Up || !info.Running || info.Loopback || !info.HasRoutableAddress)
            continue;
        if (!IsCarrier(info.Name))
            return NetworkReachability::ReachableViaLocalAreaNetwork;
        carrier = true;
    }
    return carrier ? NetworkReachability::ReachableViaCarrierDataNetwork : NetworkReachability::NotReachable;
}

std::vector<NetworkInterfaceInfo> Network::Interfaces() {
    std::vector<NetworkInterfaceInfo> result;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return result;
    // The list has one entry per address, so an interface name can repeat; Classify needs just one
    // of its entries to qualify.
    for (const ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next) {
        NetworkInterfaceInfo info;
        info.Name = entry->ifa_name != nullptr ? entry->ifa_name : "";
        info.Up = (entry->ifa_flags & IFF_UP) != 0;
        info.Running = (entry->ifa_flags & IFF_RUNNING) != 0;
        info.Loopback = (entry->ifa_flags & IFF_LOOPBACK) != 0;
        info.HasRoutableAddress = IsRoutable(entry->ifa_addr);
        result.push_back(std::move(info));
    }
    freeifaddrs(list);
    return result;
}

NetworkReachability Network::Reachability() {
    Runtime* runtime = Runtime::TryCurrent();
    const ReachabilityOverride* override = runtime ? runtime->TryService<ReachabilityOverride>() : nullptr;
    if (override && override->Value)
        return *override->Value;
    return Classify(Interfaces());
}

void Network::SetReachabilityOverride(std::optional<NetworkReachability> reachability) {
    if (!reachability && !Runtime::TryCurrent())
        return;  // nothing to clear
    Runtime::Current().Service<ReachabilityOverride>().Value = reachability;
}

const char* ToString(NetworkReachability reachability) {
    switch (reachability) {
        case NetworkReachability::NotReachable:
            return "NotReachable";
        case NetworkReachability::ReachableViaCarrierDataNetwork:
            return "ReachableViaCarrierDataNetwork";
        case NetworkReachability::ReachableViaLocalAreaNetwork:
            return "ReachableViaLocalAreaNetwork";
    }
    return "NotReachable";
}

}  // namespace engine
