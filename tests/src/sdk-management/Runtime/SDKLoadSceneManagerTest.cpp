/*
 * Steps the start-up scene frame by frame and checks when its driver requests the scene with build
 * index 1, and that it does not after a failure. Once the network is reachable and the
 * initializers are done, the driver runs the ready callbacks, waits out the rest of a three-second
 * minimum and asks for the next scene. That minimum draws on summed game time and on the system
 * clock, which the tests move together or apart. The callback list is static, so tests fill it
 * after building a stage and before the first step.
 */
#include "sdk-management/Runtime/SDKLoadSceneManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/platform/Network.h"
#include "engine/platform/PlatformInfo.h"
#include "src/sdk-management/SdkTestAssets.h"

namespace Brindle::SDKManagement::Runtime {
namespace {

using engine::NetworkReachability;
using sdk_test::Journal;
using Lines = std::vector<std::string>;

// Seconds per frame; while the clock follows the frames, each step also moves it by 100 ms.
constexpr float kFrame = 0.1f;

/// A runtime whose build list is a start-up scene carrying the driver and an empty level 1, with
/// the system clock following the frames unless told otherwise.
struct StartUpStage {
    // The scene is loaded last, so that the build type, build list and clock mode are already set
    // when the driver starts.
    StartUpStage() {
        engine::PlatformInfo::OverrideDevelopmentBuild(false);
        runtime.SetBuildList({{"startup",
                               [](engine::Scene& scene) {
                                   scene.CreateObject("SDK Load").AddComponent<SDKLoadSceneManager>();
                               }},
                              {"level 1", [](engine::Scene&) {}}});
        runtime.SetClockFollowsFrames(true);
        runtime.LoadScene(0);
    }
    // The list is static and outlives the stage. Clearing it keeps callbacks that captured a
    // test's local variables from being called in a later test.
    ~StartUpStage() { SDKLoadSceneManager::OnInitializedSDK.clear(); }
    double Now() { return runtime.ManualClock()->NowMilliseconds(); }
    /// Steps frames until the next scene is requested, at most `maxFrames`; whether it was.
    bool RunUntilLoadRequested(int maxFrames) {
        for (int frame = 0; frame < maxFrames; ++frame) {
            runtime.Step(kFrame);
            if (runtime.HasPendingLoad())
                return true;
        }
        // Covers a limit of zero, where the loop does not run but a load may already be pending.
        return runtime.HasPendingLoad();
    }

    // Declared first and so destroyed last, after the assets and scripts that are used with it.
    engine::Runtime runtime;
    sdk_test::ScriptScope scripts;
    sdk_test::ResourceRoot assets;
};

TEST(SDKLoadSceneManagerTest, TheMinimumTimeMixesSummedGameTimeWithTheSystemClock) {
    struct Case {
        const char* name;
        double offlineUntil;  // system-clock ms; the start step runs at 100
        double readyAt;       // a pending initializer completes at this clock; 0: none
        float timeScale;
        int retryLines;
        double expectedWait;  // ms between the ready callbacks and the load request
    };
    // The second row, traced: the steps ending at 100 to 2000 ms are offline and give 20 retry
    // lines, and the network is back at 2100. The routine goes on at 2200 with 2.2 s summed, which
    // leaves 800 ms. With time scale 0 nothing is summed, so the whole wait remains. After a 5 s
    // start the minimum has already passed.
    const std::vector<Case> cases = {
        {"online, nothing to start: the full 3 s", 0, 0, 1, 0, 3000},
        // Back at 2.1 s; the routine resumes one frame after the wait completes, with 2.2 s summed.
        {"offline for 2 s: only the rest of the summed time", 2100, 0, 1, 20, 800},
        {"time scale 0: nothing is summed, the full 3 s", 1100, 0, 0, 10, 3000},
        {"an SDK that takes 5 s: no wait", 0, 5100, 1, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StartUpStage stage;
        auto& runtime = stage.runtime;
        runtime.SetTimeScale(c.timeScale);
        if (c.readyAt > 0)
            stage.assets.Add("Initialize", "slow", "sdk_test::ScriptedInitializer",
                             "{\"Behaviour\": \"pending\"}");
        double readyClock = -1;
        // Registered as a ready callback, so it notes the clock at the point from which the
        // remaining wait is measured.
        SDKLoadSceneManager::OnInitializedSDK.push_back([&] { readyClock = stage.Now(); });
        bool completed = false;
        bool requested = false;
        // The limit of 200 frames is 20 s, well above the longest case, so a driver that hangs
        // fails the test instead of looping forever.
        for (int frame = 0; frame < 200 && !requested; ++frame) {
            // The clock value that the coming step will reach. Network state and completion are
            // set before the step so that the frame already sees them.
            const double next = stage.Now() + 100;
            engine::Network::SetReachabilityOverride(next < c.offlineUntil
                                                         ? NetworkReachability::NotReachable
                                                         : NetworkReachability::ReachableViaLocalAreaNetwork);
            // The flag makes sure the pending initializer is completed only once, although the
            // time condition stays true afterwards.
            if (c.readyAt > 0 && !completed && next >= c.readyAt) {
                sdk_test::ScriptedInitializer::Complete("slow");
                completed = true;
            }
            runtime.Step(kFrame);
            requested = runtime.HasPendingLoad();
        }
        ASSERT_TRUE(requested);
        ASSERT_GE(readyClock, 0);
        EXPECT_NEAR(stage.Now() - readyClock, c.expectedWait, 1.0);
        EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "log: ___Offline...Recconecting"),
                  c.retryLines);
        // The load is only requested at this point; the scene changes during the next step.
        runtime.Step(kFrame);
        EXPECT_EQ(runtime.ActiveScene().BuildIndex(), 1);
        EXPECT_TRUE(SDKLoadSceneManager::OnInitializedSDK.empty());
    }
}

TEST(SDKLoadSceneManagerTest, GameTimeAloneDoesNotEndTheWait) {
    StartUpStage stage;
    // Separates the two time sources: frames still add game time, but the system clock moves only
    // through Advance.
    stage.runtime.SetClockFollowsFrames(false);
    EXPECT_FALSE(stage.RunUntilLoadRequested(100)) << "10 s of frames, the system clock standing still";
    // At 2999 ms the wait still holds, and one more millisecond ends it, so exactly 3000 ms is
    // enough.
    stage.runtime.ManualClock()->Advance(2999);
    stage.runtime.Step(kFrame);
    EXPECT_FALSE(stage.runtime.HasPendingLoad());
    stage.runtime.ManualClock()->Advance(1);
    stage.runtime.Step(kFrame);
    EXPECT_TRUE(stage.runtime.HasPendingLoad());
    EXPECT_EQ(Journal(), Lines{}) << "nothing is logged on the way";
}

TEST(SDKLoadSceneManagerTest, ReadyCallbacksRunOnceInOrderOnACopyAndTheListIsThenEmptied) {
    StartUpStage stage;
    stage.assets.Add("Initialize", "fb", "sdk_test::ScriptedInitializer", "{\"Id\": 89}");
    auto& callbacks = SDKLoadSceneManager::OnInitializedSDK;
    callbacks.push_back([&] {
        Journal().push_back("first");
        // Grows the list while the callbacks are being run. Because the run goes over a copy, the
        // new entry is neither called nor able to disturb the loop.
        callbacks.push_back([] { Journal().push_back("added by the first"); });
    });
    callbacks.push_back([] { Journal().push_back("second"); });

    // With the network up and an initializer that completes at once, a single frame covers the
    // start and all ready callbacks.
    stage.runtime.Step(kFrame);
    EXPECT_EQ(Journal(),
              (Lines{"log: ___fb (sdk_test::ScriptedInitializer) initialize", "fb.Initialize(True)",
                     "log: ___fb (sdk_test::ScriptedInitializer) initialized with optInFlag:True", "first",
                     "second"}));
    callbacks.push_back([] { Journal().push_back("added while waiting"); });
    ASSERT_TRUE(stage.RunUntilLoadRequested(100));
    EXPECT_TRUE(callbacks.empty()) << "what was added since the run is dropped uncalled";
    // The routine has already emptied the list and requested the load, so nothing removes this
    // entry any more.
    callbacks.push_back([] { Journal().push_back("added after the run"); });
    stage.runtime.StepFrames(2, kFrame);
    EXPECT_EQ(stage.runtime.ActiveScene().BuildIndex(), 1);
    // None of the three callbacks added later has run.
    EXPECT_EQ(Journal().back(), "second");
    EXPECT_EQ(callbacks.size(), 1u) << "kept for a later run of the start-up scene";
}

TEST(SDKLoadSceneManagerTest, AFailingStepEndsTheRoutineAndTheGameStaysInTheStartUpScene) {
    struct Case {
        const char* name;
        std::vector<std::function<void()>> callbacks;
        const char* initializerBehaviour;
        Lines calls;  // journal lines that are not log lines
    };
    // An empty entry fails like a throwing callback, since calling an empty std::function throws.
    // In the last row the load itself fails, so neither the initializer nor a callback is reached
    // and the call list stays empty.
    const std::vector<Case> cases = {
        {"a ready callback throws: the later ones do not run",
         {[] { Journal().push_back("first"); }, [] { throw std::runtime_error("hook failed"); },
          [] { Journal().push_back("third"); }},
         "complete",
         {"x.Initialize(True)", "first"}},
        {"an empty entry in the list",
         {[] { Journal().push_back("first"); }, nullptr, [] { Journal().push_back("third"); }},
         "complete",
         {"x.Initialize(True)", "first"}},
        {"an initializer's id cannot be read", {[] { Journal().push_back("first"); }}, "badid", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StartUpStage stage;
        auto& runtime = stage.runtime;
        stage.assets.Add("Initialize", "x", "sdk_test::ScriptedInitializer",
                         std::string("{\"Behaviour\": \"") + c.initializerBehaviour + "\"}");
        SDKLoadSceneManager::OnInitializedSDK = c.callbacks;
        // 60 frames are 6 s, twice the minimum wait, so a routine that was still alive would have
        // requested the next scene by now.
        runtime.StepFrames(60, kFrame);
        EXPECT_EQ(runtime.ActiveScene().BuildIndex(), 0);
        EXPECT_FALSE(runtime.HasPendingLoad());
        // The list is emptied only at the end of a successful run, so after a failure the entries
        // are still there, those already called included.
        EXPECT_EQ(SDKLoadSceneManager::OnInitializedSDK.size(), c.callbacks.size()) << "not emptied";
        Lines calls, errors;
        for (const auto& line : Journal()) {
            // rfind with position 0 tests whether the line starts with the prefix. Errors are
            // collected, log lines are dropped, and what remains are the calls.
            if (line.rfind("error: ", 0) == 0)
                errors.push_back(line);
            else if (line.rfind("log: ", 0) != 0)
                calls.push_back(line);
        }
        EXPECT_EQ(calls, c.calls);
        // The failure must be reported exactly once; the check also guards the access to errors[0]
        // below.
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_EQ(errors[0].rfind("error: Unhandled task failure: ", 0), 0u) << errors[0];
    }
}

}  // namespace
}  // namespace Brindle::SDKManagement::Runtime
