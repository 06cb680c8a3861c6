#include "engine/kit/FakeSocialSdk.h"

#include <gtest/gtest.h>

#include <memory>

#include <string>
#include <vector>

#include "engine/async/TaskScheduler.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace engine::kit {
namespace {

using Calls = std::vector<std::string>;

// No runtime exists here and both Init calls pass a null completion callback, so recording must
// depend on neither.
TEST(FakeSocialSdkTest, RecordsEveryCallInOrderAndReportsItToTheObserver) {
    FakeSocialSdk sdk;
    Calls observed;
    sdk.SetCallObserver([&](const std::string& call) { observed.push_back(call); });
    sdk.Init(nullptr, nullptr, std::nullopt);
    sdk.Init(
        nullptr, [](bool) {}, "token");
    sdk.SetAutoLogAppEventsEnabled(false);
    sdk.SetAdvertiserIdCollectionEnabled(true);
    sdk.SetDataProcessingOptions({});
    // The two numbers show up in the recorded text only when they are passed; the call above with
    // an empty list records just "[]".
    sdk.SetDataProcessingOptions({"LDU"}, 1, 1000);
    sdk.ActivateApp();
    const Calls expected = {
        "Init(onHideApp: none, authResponse: none)",
        "Init(onHideApp: set, authResponse: \"token\")",
        "SetAutoLogAppEventsEnabled(False)",
        "SetAdvertiserIdCollectionEnabled(True)",
        "SetDataProcessingOptions([])",
        "SetDataProcessingOptions([\"LDU\"], 1, 1000)",
        "ActivateApp()",
    };
    EXPECT_EQ(sdk.Calls(), expected);
    EXPECT_EQ(observed, expected);
}

TEST(FakeSocialSdkTest, InitCallsBackOnTheMainThreadAsConfigured) {
    struct Case {
        const char* name;
        InitCompletion mode;
        int delay;
        int expectedFrame;  // 0: inside Init; -1: never within the frames stepped
    };
    // The clock reads 100, 200 and 300 ms in the first three frames, so a delay of 250 ms is first
    // due in frame 3. A delay of 1 ms still waits for frame 1, because the clock stands still
    // inside Init.
    const std::vector<Case> cases = {
        {"immediately", InitCompletion::Immediately, 0, 0},
        {"after 250 ms at 100 ms a frame", InitCompletion::AfterDelay, 250, 3},
        {"after 1 ms", InitCompletion::AfterDelay, 1, 1},
        {"never", InitCompletion::Never, 0, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Runtime runtime;
        FakeSocialSdk sdk;
        sdk.SetInitCompletion(c.mode, c.delay);
        // Stays -1 until the callback runs. The frame count is 0 before the first step, so 0 means
        // it ran inside Init.
        int calledIn = -1;
        sdk.Init([&] { calledIn = static_cast<int>(runtime.FrameCount()); }, nullptr, std::nullopt);
        for (int frame = 0; frame < 6; ++frame) {
            runtime.ManualClock()->Advance(100);
            runtime.Step(0.016f);
        }
        EXPECT_EQ(calledIn, c.expectedFrame);
        sdk.CompletePendingInits();
        // A held-back callback runs now, after six frames, and stores 6. In the other modes the
        // value must not change, which also shows that the callback does not run twice.
        EXPECT_EQ(calledIn, c.mode == InitCompletion::Never ? 6 : c.expectedFrame)
            << "held-back calls run on demand";
    }
}

TEST(FakeSocialSdkTest, AFailingCallbackIsLoggedAndAFailingInitThrowsWithoutCallingBack) {
    Runtime runtime;
    LogCapture log;
    FakeSocialSdk sdk;
    // The callback runs inside Init by default, so its exception has to be caught and logged there
    // for the call to return normally.
    EXPECT_NO_THROW(sdk.Init([] { throw std::runtime_error("settings failed"); }, nullptr, std::nullopt));
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find("settings failed"), std::string::npos);

    sdk.SetInitFailure(std::make_exception_ptr(std::runtime_error("no app id")));
    bool called = false;
    // A configured failure leaves Init as an exception, and the callback must not run.
    EXPECT_THROW(sdk.Init([&] { called = true; }, nullptr, std::nullopt), std::runtime_error);
    EXPECT_FALSE(called);
    EXPECT_EQ(sdk.Calls().size(), 2u) << "the failing call is recorded too";
}

// The adapter's way of waiting: test a flag, else wait 100 ms and test again.
Task<> InitializeAndPoll(SocialSdk& sdk, Calls& trace, int& waits) {
    // The coroutine and the callback share ownership of the flag, so a callback that outlives the
    // coroutine still writes to a live object.
    auto initialized = std::make_shared<bool>(false);
    sdk.Init(
        [&sdk, initialized] {
            sdk.SetAutoLogAppEventsEnabled(true);
            sdk.ActivateApp();
            *initialized = true;
        },
        nullptr, std::nullopt);
    // The flag is tested before the first wait, so a callback that ran inside Init would finish
    // this with no wait at all.
    while (!*initialized) {
        co_await Delay(100);
        ++waits;
    }
    trace.push_back("completed @" + std::to_string(Runtime::Current().FrameCount()));
}

TEST(FakeSocialSdkTest, APollingInitializerSeesALateCallbackAfterThreeWaits) {
    Runtime runtime;
    SocialSdk::SetInstance(std::make_shared<FakeSocialSdk>());
    // The cast is valid because the line above installed this very type as the instance.
    auto& sdk = static_cast<FakeSocialSdk&>(SocialSdk::Instance());
    sdk.SetInitCompletion(InitCompletion::AfterDelay, 250);
    Calls trace;
    int waits = 0;
    Task<> init = InitializeAndPoll(SocialSdk::Instance(), trace, waits);
    for (int frame = 0; frame < 5; ++frame) {
        runtime.ManualClock()->Advance(100);
        runtime.Step(0.016f);
    }
    // The waits end at 100, 200 and 300 ms, and the callback is due at 250. Both come up in frame
    // 3, where the callback must run before the third wait resumes; the other order would cost a
    // fourth wait.
    EXPECT_EQ(waits, 3);
    EXPECT_EQ(trace, Calls{"completed @3"});
    EXPECT_EQ(sdk.Calls(), (Calls{"Init(onHideApp: none, authResponse: none)",
                                  "SetAutoLogAppEventsEnabled(True)", "ActivateApp()"}));
}

TEST(SocialSdkTest, TheRuntimesInstanceCanBeReplacedAndRestoredAndEndsWithItsRuntime) {
    auto runtime = std::make_unique<Runtime>();
    auto mine = std::make_shared<FakeSocialSdk>();
    SocialSdk::SetInstance(mine);
    EXPECT_EQ(&SocialSdk::Instance(), mine.get());
    SocialSdk::SetInstance(nullptr);
    EXPECT_NE(&SocialSdk::Instance(), mine.get());
    EXPECT_NE(dynamic_cast<FakeSocialSdk*>(&SocialSdk::Instance()), nullptr);

    SocialSdk::SetInstance(mine);
    // The old runtime is destroyed before the new one is built; assigning the new one directly
    // would let the two overlap. The test keeps its own pointer to the SDK, so the address cannot
    // be reused and the comparison below stays meaningful.
    runtime = nullptr;
    runtime = std::make_unique<Runtime>();
    EXPECT_NE(&SocialSdk::Instance(), mine.get()) << "a new runtime starts with its own stand-in";
}

}  // namespace
}  // namespace engine::kit
