/*
 * Drives OnlineWaiter::WaitOnline with a hand-moved clock and a faked network state, then checks
 * on which frame its task completes and what it logged. Each case makes its own runtime, sets the
 * network state, starts the wait and runs frames until the task is done. The retry pace follows
 * the system clock, not the frame time, which is why the two are varied separately.
 */
#include "sdk-management/Runtime/Utility/OnlineWaiter.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Network.h"

namespace Brindle::SDKManagement::Runtime {
namespace {

using engine::NetworkReachability;

// Each case's runtime holds its reachability override, so nothing needs resetting.
class OnlineWaiterTest : public ::testing::Test {};

TEST_F(OnlineWaiterTest, RetriesEveryTenthOfASecondUntilTheDeviceReportsANetwork) {
    struct Case {
        const char* name;
        NetworkReachability online;  // what the device reports once it is back
        double backAt;               // system-clock milliseconds until it is back
        double clockStep;            // system-clock milliseconds per frame
        int retryLines;
        int frames;  // frames until the wait completes (0: on return)
    };
    // Frames are backAt / clockStep: 2000 / 100 = 20, 3000 / 1000 = 3 and 500 / 50 = 10. Retries
    // come at most once per 100 ms and once per frame, so the last case logs 500 / 100 = 5 lines
    // over its 10 frames, while the 1000 ms frames log 3 lines, not 30.
    const std::vector<Case> cases = {
        {"local network at once: complete on return, silent",
         NetworkReachability::ReachableViaLocalAreaNetwork, 0, 100, 0, 0},
        {"carrier network at once", NetworkReachability::ReachableViaCarrierDataNetwork, 0, 100, 0, 0},
        {"offline for 2 s: about twenty retries", NetworkReachability::ReachableViaLocalAreaNetwork, 2000,
         100, 20, 20},
        {"slow frames still cost one retry each", NetworkReachability::ReachableViaCarrierDataNetwork, 3000,
         1000, 3, 3},
        {"frames faster than the retry", NetworkReachability::ReachableViaLocalAreaNetwork, 500, 50, 5, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Runtime runtime;
        engine::LogCapture log;
        const auto report = [&] {
            const bool back = runtime.ManualClock()->NowMilliseconds() >= c.backAt;
            engine::Network::SetReachabilityOverride(back ? c.online : NetworkReachability::NotReachable);
        };
        // The state must be set before the wait starts, because the first check happens inside the
        // call and the 0-frame cases complete there.
        report();
        const auto task = OnlineWaiter::WaitOnline();
        int frames = 0;
        // The limit turns a wait that never ends into a failed expectation instead of a hang; the
        // longest case needs 20 frames.
        while (!task.IsCompleted() && frames < 100) {
            // The clock moves first, then the network state is worked out from it, so the frame
            // that follows sees the state belonging to its own time.
            runtime.ManualClock()->Advance(c.clockStep);
            report();
            runtime.Step(0.016f);
            ++frames;
        }
        EXPECT_TRUE(task.IsCompletedSuccessfully());
        EXPECT_EQ(frames, c.frames);
        // The whole captured log is compared, so a case with 0 retry lines also proves that
        // nothing else was logged.
        EXPECT_EQ(log.Texts(), std::vector<std::string>(c.retryLines, "___Offline...Recconecting"));
    }
}

}  // namespace
}  // namespace Brindle::SDKManagement::Runtime
