/*
 * Pins down when awaiting code resumes relative to frames, phases and the manual clock. Actions
 * scripted for a chosen frame and phase start waits or complete them, and small coroutines note
 * when they came back. Tests that use delays move the clock first and step the runtime after, so a
 * frame sees the new time. The rule behind the expected numbers is that a wait begun in one frame
 * resumes no earlier than the Continuations phase of the next.
 */
#include "engine/async/TaskScheduler.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/async/TaskSource.h"
#include "engine/core/Runtime.h"

namespace engine {
namespace {

using Trace = std::vector<std::string>;

// Runs scripted actions at a given frame and phase, and can mark phases in a trace.
class ScriptedPhases final : public RuntimeService {
public:
    // Actions for the same frame and phase run in the order they were added; the first step is
    // frame 1.
    void At(int64_t frame, FramePhase phase, std::function<void()> action) {
        _actions[{frame, phase}].push_back(std::move(action));
    }
    void Tick(FramePhase phase, float) override {
        auto it = _actions.find({Runtime::Current().FrameCount(), phase});
        if (it == _actions.end())
            return;
        for (auto& action : it->second)
            action();
    }

private:
    std::map<std::pair<int64_t, FramePhase>, std::vector<std::function<void()>>> _actions;
};

// frame is written after the wait, so a caller's starting value of -1 means the task has not
// resumed. The referenced variable must outlive the task.
Task<> RecordResumeFrame(Task<> awaited, int64_t& frame) {
    co_await awaited;
    frame = Runtime::Current().FrameCount();
}

class TaskSchedulerTest : public ::testing::Test {
protected:
    TaskSchedulerTest() {
        // Created before the scheduler, so its actions in the Continuations phase run first.
        _runtime.Service<ScriptedPhases>();
        _runtime.Service<TaskScheduler>();
    }
    ScriptedPhases& Script() { return _runtime.Service<ScriptedPhases>(); }
    void AdvanceFrames(int count, double clockMillisecondsPerFrame) {
        for (int i = 0; i < count; ++i) {
            _runtime.ManualClock()->Advance(clockMillisecondsPerFrame);
            _runtime.Step(0.016f);
        }
    }

    Runtime _runtime;
};

TEST_F(TaskSchedulerTest, APendingWaitResumesInAFrameLaterThanTheOneItBeganIn) {
    struct Case {
        const char* name;
        int64_t waitFrame;  // 0: before the first frame
        FramePhase waitPhase;
        int64_t completeFrame;
        FramePhase completePhase;
        int64_t expectedResumeFrame;
    };
    // Row two completes before its own frame's Continuations phase, yet resumes in frame 2,
    // because the wait began in frame 1. The last row completes in frame 2 just ahead of the drain
    // and still resumes there.
    const std::vector<Case> cases = {
        {"both before the first frame", 0, FramePhase::Input, 0, FramePhase::Input, 1},
        {"completed earlier in the same frame", 1, FramePhase::Input, 1, FramePhase::Routines, 2},
        {"completed after that frame's continuations", 1, FramePhase::Input, 1, FramePhase::Tweens, 2},
        {"completed two frames later", 1, FramePhase::Input, 3, FramePhase::Input, 3},
        {"completed in a later frame's continuations, before the drain", 1, FramePhase::Input, 2,
         FramePhase::Continuations, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Runtime runtime;
        // The fresh runtime restarts the frame count for this row, and creating the script service
        // first puts its actions ahead of the scheduler's drain.
        auto& script = runtime.Service<ScriptedPhases>();
        TaskSource<> source;
        // Kept outside the lambda so the waiting task survives until the frames have run.
        Task<> waiter;
        int64_t resumedIn = -1;
        auto begin = [&] { waiter = RecordResumeFrame(source.GetTask(), resumedIn); };
        auto complete = [&] { source.SetResult(); };
        if (c.waitFrame == 0) {
            begin();
        } else {
            script.At(c.waitFrame, c.waitPhase, begin);
        }
        if (c.completeFrame == 0) {
            complete();
        } else {
            script.At(c.completeFrame, c.completePhase, complete);
        }
        runtime.StepFrames(5, 0.016f);
        EXPECT_EQ(resumedIn, c.expectedResumeFrame);
    }
}

Task<> TraceResume(Task<> awaited, Trace& trace) {
    co_await awaited;
    trace.push_back("resumed");
}

TEST_F(TaskSchedulerTest, ResumptionsRunInTheContinuationsPhaseInCompletionOrder) {
    Trace trace;
    TaskSource<> first, second;
    Task<> a = TraceResume(second.GetTask(), trace);
    Task<> b = TraceResume(first.GetTask(), trace);
    first.SetResult();  // b completes first: it resumes first
    second.SetResult();
    // Anything resumed inside SetResult would be erased here and then be missing from the expected
    // trace.
    trace.clear();
    Script().At(1, FramePhase::StreamDelays, [&] { trace.push_back("stream delays"); });
    Script().At(1, FramePhase::Tweens, [&] { trace.push_back("tweens"); });
    _runtime.Step(0.016f);
    EXPECT_EQ(trace, (Trace{"stream delays", "resumed", "resumed", "tweens"}));
    EXPECT_TRUE(a.IsCompleted());
    EXPECT_TRUE(b.IsCompleted());
}

// next is a copy that shares its state with the caller's source, so setting it completes the task
// others await.
Task<> CompleteAfter(Task<> awaited, TaskSource<> next) {
    co_await awaited;
    next.SetResult();
}

TEST_F(TaskSchedulerTest, AWaitCompletedByAnotherResumptionWaitsForTheNextFrame) {
    TaskSource<> first, second;
    int64_t resumedIn = -1;
    Task<> chain = CompleteAfter(first.GetTask(), second);
    Task<> waiter = RecordResumeFrame(second.GetTask(), resumedIn);
    // Frame 1 resumes chain, whose SetResult completes second during the drain; waiter is
    // therefore held over to frame 2.
    first.SetResult();
    _runtime.StepFrames(3, 0.016f);
    EXPECT_TRUE(chain.IsCompleted());
    EXPECT_EQ(resumedIn, 2);
}

// name is taken by value because the coroutine uses it after the suspension, when the caller's
// argument may be gone.
Task<> TraceDelay(int milliseconds, std::string name, Trace& trace) {
    co_await Delay(milliseconds);
    trace.push_back(name + "@" + std::to_string(Runtime::Current().FrameCount()));
}

TEST_F(TaskSchedulerTest, ADelayResumesInTheFirstContinuationsPhaseWhoseClockReachesItsDueTime) {
    struct Case {
        int delay;
        double clockPerFrame;
        float timeScale;
        int64_t expectedFrame;  // -1: not within 10 frames
    };
    const std::vector<Case> cases = {
        {100, 50, 1, 2},     // due exactly at the second frame
        {100, 40, 1, 3},     // 120 ms by the third frame
        {100, 100, 0, 1},    // the time scale does not stop the system clock
        {3000, 1000, 1, 3},  // a whole remainder
        {100, 0, 1, -1},     // the clock stands still
        {1, 0.5, 1, 2},      // sub-frame steps
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.delay) + " ms at " + std::to_string(c.clockPerFrame) + " ms per frame");
        Runtime runtime;
        runtime.SetTimeScale(c.timeScale);
        Trace trace;
        Task<> waiter = TraceDelay(c.delay, "d", trace);
        int64_t resumed = -1;
        for (int frame = 1; frame <= 10 && resumed < 0; ++frame) {
            runtime.ManualClock()->Advance(c.clockPerFrame);
            runtime.Step(0.016f);
            if (!trace.empty())
                resumed = runtime.FrameCount();
        }
        EXPECT_EQ(resumed, c.expectedFrame);
    }
}

TEST_F(TaskSchedulerTest, DelaysDueTogetherResumeEarliestDueFirstThenInCreationOrder) {
    Trace trace;
    Task<> a = TraceDelay(300, "a", trace);
    Task<> b = TraceDelay(250, "b", trace);
    _runtime.ManualClock()->Advance(50);
    Task<> c = TraceDelay(200, "c", trace);  // also due at 250
    // Due times are a at 300, b at 250 and c at 50 + 200 = 250. The clock reaches 350, so all
    // three resume in frame 1, with b ahead of c by creation order.
    AdvanceFrames(1, 300);
    EXPECT_EQ(trace, (Trace{"b@1", "c@1", "a@1"}));
}

TEST_F(TaskSchedulerTest, DelayRejectsANegativeDurationAndNeedsARuntime) {
    EXPECT_THROW((void)Delay(-1), std::invalid_argument);
    // The rejected delay must not leave a timer behind.
    EXPECT_EQ(_runtime.Service<TaskScheduler>().PendingTimerCount(), 0u);
}

// No fixture is used, so no Runtime exists when Delay needs one.
TEST(DelayWithoutRuntimeTest, Throws) {
    EXPECT_THROW((void)Delay(10), std::logic_error);
}

// A retry loop of the start-up kind: poll a flag every 100 ms.
Task<> PollUntilSet(const bool& flag, int& waits) {
    // flag is a reference, so the loop sees a change made by the caller, but it looks between
    // waits and not during one.
    while (!flag) {
        co_await Delay(100);
        ++waits;
    }
}

TEST_F(TaskSchedulerTest, EachRetryOfAPollingLoopAlsoWaitsForTheNextFrame) {
    // The clock jumps a whole second per frame, yet each 100 ms wait takes its own frame.
    bool flag = false;
    int waits = 0;
    Task<> poll = PollUntilSet(flag, waits);
    AdvanceFrames(3, 1000);
    EXPECT_EQ(waits, 3);
    // The fourth wait is already under way, so it still runs out and is counted before the loop
    // sees the flag.
    flag = true;
    AdvanceFrames(1, 1000);
    EXPECT_EQ(waits, 4);
    EXPECT_TRUE(poll.IsCompleted());
}

}  // namespace
}  // namespace engine
