/*
 * Checks what happens to a failure in a routine that nobody awaits. Each table row starts a
 * two-step routine through FireAndForget, settles its first step in a different way and runs five
 * frames. A failing first step must stop the routine after "step 1" and leave a single logged
 * error, while the frame loop goes on.
 */
#include "engine/async/FireAndForget.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/async/TaskScheduler.h"
#include "engine/async/TaskSource.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace engine {
namespace {

using Trace = std::vector<std::string>;

// A start routine of the start-up kind: two steps, each awaited; the first may fail.
Task<> StartRoutine(Task<> firstStep, Trace& trace) {
    trace.push_back("step 1");
    co_await firstStep;
    trace.push_back("step 2");
    co_await Delay(100);
    trace.push_back("done");
}

// The unreachable co_return makes this a coroutine, so the exception is stored in the returned
// task instead of being thrown at the caller.
Task<> ThrowsAtOnce() {
    throw std::runtime_error("no check tool");
    co_return;
}

Task<> FailsAfterAWait() {
    co_await Delay(50);
    throw std::runtime_error("late failure");
}

TEST(FireAndForgetTest, AnUnhandledFailureIsLoggedOnceAndTheLaterStepsDoNotRun) {
    struct Case {
        const char* name;
        std::function<Task<>(TaskSource<>&)> firstStep;
        // Settles the source after the routine has started waiting; null when the first step ends
        // by itself.
        std::function<void(TaskSource<>&)> finish;
        Trace expectedTrace;
        std::vector<std::string> expectedErrors;
    };
    const std::vector<Case> cases = {
        {"success",
         [](TaskSource<>& s) { return s.GetTask(); },
         [](TaskSource<>& s) { s.SetResult(); },
         {"step 1", "step 2", "done"},
         {}},
        {"synchronous throw before the first wait",
         [](TaskSource<>&) { return ThrowsAtOnce(); },
         nullptr,
         {"step 1"},
         {"Unhandled task failure: no check tool"}},
        {"failure after a pending wait",
         [](TaskSource<>&) { return FailsAfterAWait(); },
         nullptr,
         {"step 1"},
         {"Unhandled task failure: late failure"}},
        {"canceled wait",
         [](TaskSource<>& s) { return s.GetTask(); },
         [](TaskSource<>& s) { s.SetCanceled(); },
         {"step 1"},
         {"Unhandled task failure: The task was canceled"}},
        {"absent step",
         [](TaskSource<>&) { return Task<>(); },
         nullptr,
         {"step 1"},
         {"Unhandled task failure: Awaited an absent task"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Runtime runtime;
        // Declared before the routine starts, so a failure during its first part is captured too.
        LogCapture log;
        TaskSource<> source;
        Trace trace;
        FireAndForget(StartRoutine(c.firstStep(source), trace));
        if (c.finish)
            c.finish(source);
        // Enough for the success row: step 2 runs in frame 1 and its 100 ms delay falls due in
        // frame 2.
        for (int frame = 0; frame < 5; ++frame) {
            runtime.ManualClock()->Advance(100);
            runtime.Step(0.016f);
        }
        EXPECT_EQ(trace, c.expectedTrace);
        EXPECT_EQ(log.Errors(), c.expectedErrors);
        EXPECT_EQ(runtime.FrameCount(), 5) << "the frame loop goes on";
    }
}

TEST(FireAndForgetTest, AnAbsentTaskIsRefused) {
    // The absent task throws at the call itself, unlike the absent first step above, which fails
    // inside a running routine and is logged.
    EXPECT_THROW(FireAndForget(Task<>()), MissingReferenceError);
}

}  // namespace
}  // namespace engine
