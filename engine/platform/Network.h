#pragma once
// Network reachability as the device reports it. No server is contacted: this says only whether
// an interface could carry traffic.

#include <optional>
#include <string>
#include <vector>

namespace engine {

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

/// One interface address as the OS lists it.
struct NetworkInterfaceInfo {
    std::string Name;
    bool Up = false;
    bool Running = false;
    bool Loopback = false;
    /// Has an IPv4 or IPv6 address that is not link-local.
    bool HasRoutableAddress = false;
};

class Network {
public:
    /// The override when one is set, else the OS's interfaces (Classify). Asked afresh every call.
    static NetworkReachability Reachability();
    /// Reachability of a list of interfaces: usable ones are up, running, not loopback and have a
    /// routable address. A usable local-area interface wins over a carrier one (cellular modems:
    /// names starting with "wwan", "rmnet", "ccmni" or "pdp").
    static NetworkReachability Classify(const std::vector<NetworkInterfaceInfo>& interfaces);
    /// The OS's interfaces (getifaddrs); empty when it cannot list them.
    static std::vector<NetworkInterfaceInfo> Interfaces();
    /// Override in the current runtime for the headless runner and tests (std::logic_error without
    /// a runtime; it ends with the runtime); nullopt answers from the OS again.
    static void SetReachabilityOverride(std::optional<NetworkReachability> reachability);
};

const char* ToString(NetworkReachability reachability);

}  // namespace engine
