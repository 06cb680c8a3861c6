/*
 * Tests how a list of network interfaces is reduced to one reachability value, how an override
 * replaces that value, and that the real interface list contains loopback. Classify gets made-up
 * interfaces and gives fixed answers; checks against the host compare with Classify(Interfaces())
 * instead, because the result depends on the machine.
 */
#include "engine/platform/Network.h"

#include <memory>

#include "engine/core/Runtime.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace engine {
namespace {

using R = NetworkReachability;

// A usable interface: up, with carrier, not loopback and with a routable address, in that order of
// flags.
NetworkInterfaceInfo Up(const char* name) {
    return {name, true, true, false, true};
}

TEST(NetworkTest, ReachabilityFollowsTheUsableInterfaces) {
    NetworkInterfaceInfo loopback{"lo", true, true, true, true};
    NetworkInterfaceInfo down{"eth0", false, false, false, true};
    NetworkInterfaceInfo noCarrier{"eth0", true, false, false, true};
    NetworkInterfaceInfo linkLocalOnly{"eth0", true, true, false, false};
    struct Case {
        const char* name;
        std::vector<NetworkInterfaceInfo> interfaces;
        R expected;
    };
    // One failed condition makes an interface useless, and loopback never counts. Among usable
    // ones the name tells the kinds apart: "wwan0" and "rmnet0" are carrier data. "wlan0" wins
    // although it is listed after "rmnet0".
    const std::vector<Case> cases = {
        {"no interfaces", {}, R::NotReachable},
        {"loopback only", {loopback}, R::NotReachable},
        {"wired", {loopback, Up("eth0")}, R::ReachableViaLocalAreaNetwork},
        {"wireless", {Up("wlan0")}, R::ReachableViaLocalAreaNetwork},
        {"interface down", {loopback, down}, R::NotReachable},
        {"no carrier", {noCarrier}, R::NotReachable},
        {"link-local address only", {linkLocalOnly}, R::NotReachable},
        {"cellular modem", {loopback, Up("wwan0")}, R::ReachableViaCarrierDataNetwork},
        {"phone data", {Up("rmnet_data0")}, R::ReachableViaCarrierDataNetwork},
        {"local area wins over carrier", {Up("rmnet0"), Up("wlan0")}, R::ReachableViaLocalAreaNetwork},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Network::Classify(c.interfaces), c.expected);
    }
}

TEST(NetworkTest, TheOverrideAnswersUntilClearedOrItsRuntimeEnds) {
    auto runtime = std::make_unique<Runtime>();
    for (R value : {R::NotReachable, R::ReachableViaCarrierDataNetwork, R::ReachableViaLocalAreaNetwork}) {
        Network::SetReachabilityOverride(value);
        EXPECT_EQ(Network::Reachability(), value) << ToString(value);
    }
    Network::SetReachabilityOverride(std::nullopt);
    EXPECT_EQ(Network::Reachability(), Network::Classify(Network::Interfaces()));

    Network::SetReachabilityOverride(R::NotReachable);
    // The new Runtime is built before the old one is destroyed, so the two overlap here. The null
    // assignment then leaves none alive before the last one starts.
    runtime = std::make_unique<Runtime>();
    runtime = nullptr;
    runtime = std::make_unique<Runtime>();
    EXPECT_EQ(Network::Reachability(), Network::Classify(Network::Interfaces())) << "a new runtime";
}

TEST(NetworkTest, TheOsListsTheLoopbackInterface) {
    const auto interfaces = Network::Interfaces();
    EXPECT_TRUE(std::any_of(interfaces.begin(), interfaces.end(), [](const NetworkInterfaceInfo& i) {
        return i.Loopback && i.Up && i.HasRoutableAddress;
    }));
}

}  // namespace
}  // namespace engine
