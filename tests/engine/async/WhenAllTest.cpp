/*
 * Checks how WhenAll joins several tasks into one wait and which failure it raises. TaskSources
 * stand in for outside work, so a test decides the order in which the tasks complete. AwaitAll
 * turns the outcome into one trace line, with the frame number on success, which shows whether the
 * wait went on inside the call or in a later Step.
 */
#include "engine/async/WhenAll.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/async/TaskSource.h"
#include "engine/core/Runtime.h"

namespace engine {
namespace {

using Trace = std::vector<std::string>;

// An initializer of the start-up kind: starts at once, then waits for its SDK.
Task<> Initializer(int index, Task<> sdk, Trace& trace) {
    trace.push_back("start " + std::to_string(index));
    co_await sdk;
    trace.push_back("end " + std::to_string(index));
}

Task<> AwaitAll(std::vector<Task<>> tasks, Trace& trace) {
    try {
        co_await WhenAll(tasks);
        // The frame count is zero until the first Step, so "@0" means that the wait never left the
        // call.
        trace.push_back("all done @" + std::to_string(Runtime::Current().FrameCount()));
    } catch (const std::exception& e) {
        trace.push_back(std::string("all failed: ") + e.what());
    }
}

class WhenAllTest : public ::testing::Test {
protected:
    Runtime _runtime;
};

TEST_F(WhenAllTest, TasksStartBackToBackInterleaveAndTheJointWaitEndsAfterTheLast) {
    Trace trace;
    std::vector<TaskSource<>> sdks(3);
    std::vector<Task<>> tasks;
    tasks.reserve(3);
    // A task runs up to its first pending wait as it is created, so all three starts are traced
    // before any joint wait exists.
    for (int i = 0; i < 3; ++i)
        tasks.push_back(Initializer(i, sdks[i].GetTask(), trace));
    Task<> all = AwaitAll(tasks, trace);
    EXPECT_EQ(trace, (Trace{"start 0", "start 1", "start 2"}));

    // The sources complete in the order 2, 0, 1, unlike the start order, so the "end" lines show
    // that a task goes on as soon as its own wait is over.
    sdks[2].SetResult();
    _runtime.Step(0.016f);
    sdks[0].SetResult();
    _runtime.Step(0.016f);
    sdks[1].SetResult();
    // Runs frames 3 to 5. Task 1 ends in frame 3 and thereby completes the joint task, whose
    // waiter is queued for frame 4; the spare frame would expose a later resumption as "@5".
    _runtime.StepFrames(3, 0.016f);
    // The last initializer ends in frame 3; the joint wait goes on in the frame after.
    EXPECT_EQ(trace, (Trace{"start 0", "start 1", "start 2", "end 2", "end 0", "end 1", "all done @4"}));
}

TEST_F(WhenAllTest, TheFirstFailureInListOrderIsRaisedOnceAllHaveCompleted) {
    struct Case {
        const char* name;
        std::vector<char>
            outcomes;  // per task: 'o' ok, 'f' faulted (message: its index), 'c' canceled, 'p' pending
        std::string expected;
    };
    // In the third case index 2 faults before index 1, yet "fault 1" is expected. In the fourth
    // the cancellation comes first in the list and still gives way to the fault behind it.
    const std::vector<Case> cases = {
        {"all succeed", {'o', 'o'}, "all done @0"},
        {"a pending task is waited for", {'o', 'p'}, "all done @1"},
        {"first faulted by index, not by time", {'o', 'f', 'f'}, "all failed: fault 1"},
        {"a fault wins over an earlier cancellation", {'c', 'f'}, "all failed: fault 1"},
        {"cancellation alone", {'o', 'c'}, "all failed: The task was canceled"},
        {"a failure still waits for the pending rest", {'f', 'p'}, "all failed: fault 0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh runtime per case starts the frame count at zero, which the "@0" and "@1"
        // expectations rely on.
        Runtime runtime;
        std::vector<TaskSource<>> sources(c.outcomes.size());
        std::vector<Task<>> tasks;
        tasks.reserve(sources.size());
        // Fault the later index first, so list order and completion order differ.
        for (size_t i = c.outcomes.size(); i-- > 0;) {
            if (c.outcomes[i] == 'o')
                sources[i].SetResult();
            if (c.outcomes[i] == 'c')
                sources[i].SetCanceled();
            if (c.outcomes[i] == 'f') {
                sources[i].SetException(
                    std::make_exception_ptr(std::runtime_error("fault " + std::to_string(i))));
            }
        }
        for (auto& source : sources)
            tasks.push_back(source.GetTask());
        Trace trace;
        Task<> all = AwaitAll(tasks, trace);
        for (size_t i = 0; i < sources.size(); ++i) {
            if (c.outcomes[i] == 'p') {
                // An empty trace proves that the joint wait is still open, even when another entry
                // has already faulted.
                EXPECT_TRUE(trace.empty());
                sources[i].SetResult();
            }
        }
        runtime.Step(0.016f);
        EXPECT_EQ(trace, Trace{c.expected});
    }
}

TEST_F(WhenAllTest, AnAbsentEntryIsRefusedNamingItsIndex) {
    TaskSource<> done;
    done.SetResult();
    // Nothing is awaited here: the exception comes out of the WhenAll call itself, not out of a
    // returned task. The index counts from zero, so the second entry is 1.
    try {
        (void)WhenAll({done.GetTask(), Task<>()});
        FAIL() << "expected a throw";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "WhenAll: the task at index 1 is absent");
    }
}

}  // namespace
}  // namespace engine
