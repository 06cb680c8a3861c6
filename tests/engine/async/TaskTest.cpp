/*
 * Checks where a coroutine runs and how it ends when it awaits a task. Small helper coroutines
 * write what they see into a trace, a string or flags owned by the test, so those variables have
 * to outlive the coroutine. A wait on a completed task goes straight on, while a wait on a pending
 * one is parked, queued when its TaskSource completes and resumed by Runtime::Step. The fixture
 * keeps a Runtime alive for such waits; the plain tests near the end run with none or build their
 * own.
 */
#include "engine/async/Task.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/async/TaskScheduler.h"
#include "engine/async/TaskSource.h"
#include "engine/async/WhenAll.h"
#include "engine/core/Runtime.h"

namespace engine {
namespace {

using Trace = std::vector<std::string>;

Task<int> Answer() {
    co_return 42;
}

Task<> Fails() {
    throw std::runtime_error("boom");
    // Not reached, but it makes the function a coroutine: without it the throw would leave the
    // call itself instead of being stored in the returned task.
    co_return;
}

Task<> CancelsItself() {
    throw TaskCanceledError();
    co_return;
}

// Records when it runs, so a test can tell "inside the call" from "later".
Task<> AwaitAndTrace(Task<> awaited, Trace& trace) {
    trace.push_back("before");
    co_await awaited;
    trace.push_back("after");
}

Task<> AwaitAndCatch(Task<> awaited, std::string& caught) {
    // Handlers are tried from the top, so the two specific ones stand before std::exception and
    // give their kind of failure its own prefix.
    try {
        co_await awaited;
        caught = "no error";
    } catch (const TaskCanceledError& e) {
        caught = std::string("canceled: ") + e.what();
    } catch (const MissingReferenceError& e) {
        caught = std::string("missing: ") + e.what();
    } catch (const std::exception& e) {
        caught = std::string("error: ") + e.what();
    }
}

// A plain function, not a coroutine. The source dies on return, but it was completed first, so the
// task handed out stays completed.
Task<> Completed() {
    TaskSource<> source;
    source.SetResult();
    return source.GetTask();
}

Task<> FromAnswer() {
    const int value = co_await Answer();
    // A wrong value turns into a fault of this task, which then reaches whoever awaits it.
    if (value != 42)
        throw std::logic_error("wrong answer");
}

class TaskTest : public ::testing::Test {
protected:
    Runtime _runtime;
};

TEST_F(TaskTest, AwaitingACompletedTaskGoesOnInTheSameCall) {
    // Holds factories rather than tasks, so that a task is made and awaited within its own pass of
    // the loop.
    const std::vector<std::pair<const char*, std::function<Task<>()>>> cases = {
        {"completed coroutine", [] { return FromAnswer(); }},
        {"completed source", [] { return Completed(); }},
        {"zero delay", [] { return Delay(0); }},
        {"wait-for-all over nothing", [] { return WhenAll({}); }},
        {"wait-for-all over completed tasks",
         [] {
             return WhenAll({Completed(), FromAnswer()});
         }},
    };
    for (const auto& [name, make] : cases) {
        SCOPED_TRACE(name);
        Trace trace;
        Task<> outer = AwaitAndTrace(make(), trace);
        EXPECT_EQ(trace, (Trace{"before", "after"}));
        EXPECT_TRUE(outer.IsCompletedSuccessfully());
        // No Step runs in this loop, so an empty queue shows that the wait went on directly and
        // left nothing for a later frame.
        EXPECT_EQ(_runtime.Service<TaskScheduler>().QueuedContinuationCount(), 0u);
    }
}

TEST_F(TaskTest, ATaskRunsEagerlyUntilItsFirstPendingWait) {
    Trace trace;
    TaskSource<> gate;
    Task<> outer = AwaitAndTrace(gate.GetTask(), trace);
    EXPECT_EQ(trace, Trace{"before"});
    EXPECT_FALSE(outer.IsCompleted());

    // Completing the source only queues the waiter; the Step below is what resumes it.
    gate.SetResult();
    EXPECT_EQ(trace, Trace{"before"}) << "completing a task never resumes its waiter inline";
    _runtime.Step(0.016f);
    EXPECT_EQ(trace, (Trace{"before", "after"}));
    EXPECT_TRUE(outer.IsCompletedSuccessfully());
}

TEST_F(TaskTest, AFailureIsRaisedAgainAtTheWait) {
    struct Case {
        const char* name;
        std::function<Task<>(TaskSource<>&)> make;  // may complete the source later
        std::function<void(TaskSource<>&)> finish;  // completes a pending source, after the wait began
        std::string expected;
    };
    // A null finish marks a failure that is already there when the wait begins. The last two cases
    // hand out a pending task and fail it afterwards, which takes the route through the queue.
    const std::vector<Case> cases = {
        {"throw in the body", [](TaskSource<>&) { return Fails(); }, nullptr, "error: boom"},
        {"body throws cancellation", [](TaskSource<>&) { return CancelsItself(); }, nullptr,
         "canceled: The task was canceled"},
        {"absent task", [](TaskSource<>&) { return Task<>(); }, nullptr, "missing: Awaited an absent task"},
        {"faulted before the wait",
         [](TaskSource<>& s) {
             s.SetException(std::make_exception_ptr(std::runtime_error("early")));
             return s.GetTask();
         },
         nullptr, "error: early"},
        {"canceled before the wait",
         [](TaskSource<>& s) {
             s.SetCanceled();
             return s.GetTask();
         },
         nullptr, "canceled: The task was canceled"},
        {"faulted while waiting", [](TaskSource<>& s) { return s.GetTask(); },
         [](TaskSource<>& s) { s.SetException(std::make_exception_ptr(std::runtime_error("late"))); },
         "error: late"},
        {"canceled while waiting", [](TaskSource<>& s) { return s.GetTask(); },
         [](TaskSource<>& s) { s.SetCanceled(); }, "canceled: The task was canceled"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TaskSource<> source;
        std::string caught;
        Task<> outer = AwaitAndCatch(c.make(source), caught);
        // Without a finish no Step is made, so the failure must have been caught inside the
        // AwaitAndCatch call. With one, the empty string first proves that the coroutine is still
        // waiting, since even a success would have written "no error".
        if (c.finish) {
            EXPECT_EQ(caught, "");
            c.finish(source);
            _runtime.Step(0.016f);
        }
        EXPECT_EQ(caught, c.expected);
        EXPECT_TRUE(outer.IsCompletedSuccessfully()) << "the waiter caught it";
    }
}

Task<> AwaitString(Task<std::string> awaited, std::vector<std::string>& results) {
    results.push_back(co_await awaited);
}

TEST_F(TaskTest, EveryWaiterOfAResultGetsItsOwnCopy) {
    TaskSource<std::string> source;
    std::vector<std::string> results;
    Task<> first = AwaitString(source.GetTask(), results);
    // Both coroutines wait on the same source and resume in one Step; were the value moved out for
    // the first, the second could not count on seeing it.
    Task<> second = AwaitString(source.GetTask(), results);
    source.SetResult("value");
    _runtime.Step(0.016f);
    EXPECT_EQ(results, (std::vector<std::string>{"value", "value"}));
    EXPECT_EQ(source.GetTask().Result(), "value");
    EXPECT_THROW(source.SetResult("again"), std::logic_error);
}

TEST(TaskWithoutRuntimeTest, APendingWaitNeedsARuntimeAndFailsAtTheWait) {
    // The rest of the test means something only if no Runtime is current, so it stops here when an
    // earlier one is still registered.
    ASSERT_EQ(Runtime::TryCurrent(), nullptr);
    TaskSource<> never;
    std::string caught;
    Task<> outer = AwaitAndCatch(never.GetTask(), caught);
    EXPECT_EQ(caught, "error: Awaiting a pending task needs a current Runtime to resume on");
    EXPECT_TRUE(outer.IsCompleted());
}

// Sets a flag when the coroutine frame holding it goes away.
struct FrameSentinel {
    bool* destroyed;
    ~FrameSentinel() { *destroyed = true; }
};

Task<> WaitWithSentinel(Task<> awaited, bool* destroyed, bool* resumed) {
    // A local of the coroutine, so it dies with the frame but also at a normal end; the resumed
    // flag tells the two apart.
    FrameSentinel sentinel{destroyed};
    co_await awaited;
    *resumed = true;
}

TEST(TaskLifetimeTest, AWaitThatCanNeverEndDestroysTheWaitingCoroutine) {
    enum class Ending { SourceDropped, RuntimeGoneWithPendingDelay, RuntimeGoneWithQueuedResumption };
    for (Ending ending : {Ending::SourceDropped, Ending::RuntimeGoneWithPendingDelay,
                          Ending::RuntimeGoneWithQueuedResumption}) {
        SCOPED_TRACE(static_cast<int>(ending));
        bool destroyed = false, resumed = false;
        // Declared outside the block so that the handle outlives the runtime and can still be
        // queried afterwards.
        Task<> waiter;
        {
            Runtime runtime;
            auto source = std::make_unique<TaskSource<>>();
            Task<> awaited = ending == Ending::RuntimeGoneWithPendingDelay ? Delay(1000) : source->GetTask();
            waiter = WaitWithSentinel(awaited, &destroyed, &resumed);
            if (ending == Ending::SourceDropped) {
                // Drops the test's own handle as well as the source. The coroutine still holds its
                // copy of the task, yet it is destroyed at once, with the runtime alive.
                awaited = Task<>();
                source.reset();
                EXPECT_TRUE(destroyed);
            }
            // Queues the resumption, but no Step follows, so the runtime goes away with the entry
            // still in its queue.
            if (ending == Ending::RuntimeGoneWithQueuedResumption)
                source->SetResult();
            EXPECT_EQ(destroyed, ending == Ending::SourceDropped);
        }
        EXPECT_TRUE(destroyed);
        EXPECT_FALSE(resumed);
        EXPECT_FALSE(waiter.IsCompleted()) << "it never finished";
    }
}

}  // namespace
}  // namespace engine
