/*
 * Drives the initializer against a fake social SDK and a manually advanced clock, then compares
 * the fake's text record of calls, in order, with the expected sequence. The tests cover a
 * callback that comes at once, late, never or with an exception, an init call that fails, and
 * consent changes made without any initialization. Since waiting is polled, results are stated as
 * the number of 100 ms frames until the task completes.
 */
#include "sdk-management/FacebookAdapter/Scripts/Initialize/FaceBookInitializer.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/kit/FakeSocialSdk.h"

namespace {

using engine::kit::InitCompletion;
using Calls = std::vector<std::string>;

// Records are compared as whole strings, so spacing and the spelling of True and False matter.
const std::string kInit = "Init(onHideApp: none, authResponse: none)";
const Calls kOptIn = {"SetAutoLogAppEventsEnabled(True)", "SetAdvertiserIdCollectionEnabled(True)",
                      "SetDataProcessingOptions([])"};
const Calls kOptOut = {"SetAutoLogAppEventsEnabled(False)", "SetAdvertiserIdCollectionEnabled(False)",
                       "SetDataProcessingOptions([\"LDU\"], 1, 1000)"};

Calls Join(std::initializer_list<Calls> parts) {
    Calls all;
    for (const auto& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

class FaceBookInitializerTest : public ::testing::Test {
protected:
    // Each test has its own fixture and fake, so its record starts empty and an SDK installed by
    // an earlier test is replaced.
    void SetUp() override { engine::kit::SocialSdk::SetInstance(_sdk); }

    /// Steps frames of 100 ms on the system clock until the task completes; the frame it completed
    /// in (0: within the call), or -1 when it is still pending after `maxFrames`.
    int CompletionFrame(const engine::Task<>& task, int maxFrames = 20) {
        // The check precedes the step, so a task finished inside the call gives 0 without time
        // moving.
        for (int frame = 0; frame <= maxFrames; ++frame) {
            if (task.IsCompleted())
                return frame;
            _runtime.ManualClock()->Advance(100);
            _runtime.Step(0.016f);
        }
        return -1;
    }

    engine::Runtime _runtime;
    std::shared_ptr<engine::kit::FakeSocialSdk> _sdk = std::make_shared<engine::kit::FakeSocialSdk>();
    FaceBookInitializer _initializer;
};

TEST_F(FaceBookInitializerTest, AppliesTheConsentSettingsThenReportsActivationWhenTheSdkCallsBack) {
    struct Case {
        const char* name;
        InitCompletion mode;
        int delay;
        bool optIn;
        int frame;  // the frame the task completes in: the first 0.1 s poll after the callback
    };
    // With polls at 100, 200 and 300 ms, a callback at 250 ms is first seen by the third, hence
    // frame 3; one at exactly 100 ms is seen by the first.
    const std::vector<Case> cases = {
        {"calls back at 0.25 s: three polls of 0.1 s", InitCompletion::AfterDelay, 250, true, 3},
        {"calls back inside Init: no wait at all", InitCompletion::Immediately, 0, false, 0},
        {"calls back at 0.1 s, opted out", InitCompletion::AfterDelay, 100, false, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one fake; without this, earlier calls would stay in the record.
        _sdk->ClearCalls();
        _sdk->SetInitCompletion(c.mode, c.delay);
        const auto task = _initializer.Initialize(c.optIn);
        EXPECT_EQ(CompletionFrame(task), c.frame);
        EXPECT_TRUE(task.IsCompletedSuccessfully());
        EXPECT_EQ(_sdk->Calls(), Join({{kInit}, c.optIn ? kOptIn : kOptOut, {"ActivateApp()"}}));
    }
    EXPECT_EQ(_initializer.GetATPID(), 89);
}

TEST_F(FaceBookInitializerTest, WaitsAsLongAsTheSdkDoesNotFinish) {
    _sdk->SetInitCompletion(InitCompletion::Never);
    const auto task = _initializer.Initialize(true);
    EXPECT_EQ(CompletionFrame(task, 50), -1) << "no time-out";
    // Consent settings and activation must wait for the callback, so only the init call is
    // recorded.
    EXPECT_EQ(_sdk->Calls(), Calls{kInit});
    _sdk->CompletePendingInits();
    EXPECT_EQ(CompletionFrame(task), 1) << "done at the next poll";

    // A callback that fails halfway leaves the task pending: the SDK never finished for us.
    engine::LogCapture log;
    struct Broken : engine::kit::FakeSocialSdk {
        void ActivateApp() override { throw std::runtime_error("activation failed"); }
    };
    auto broken = std::make_shared<Broken>();
    engine::kit::SocialSdk::SetInstance(broken);
    const auto stuck = _initializer.Initialize(false);
    EXPECT_EQ(CompletionFrame(stuck, 30), -1);
    EXPECT_EQ(log.Errors().size(), 1u) << "the callback's failure is logged once";

    // A failing init call faults the task.
    broken->SetInitFailure(std::make_exception_ptr(std::runtime_error("no app id")));
    // The error must arrive through the task: an exception leaving Initialize directly would end
    // the test here.
    const auto faulted = _initializer.Initialize(true);
    EXPECT_TRUE(faulted.IsFaulted());
}

TEST_F(FaceBookInitializerTest, LaterConsentChangesReportNoNewActivation) {
    _initializer.OptOut();
    _initializer.OptIn();
    // Only the six settings calls may appear, with neither an init nor an activation among them.
    EXPECT_EQ(_sdk->Calls(), Join({kOptOut, kOptIn}));
}

}  // namespace
