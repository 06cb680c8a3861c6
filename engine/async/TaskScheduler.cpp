/*
 * Completes due delays and then resumes queued waits, both in the Continuations phase. Delay
 * stores an absolute due time with a copy of its source, and that copy keeps the task from being
 * abandoned once Delay returns.
 */
#include "engine/async/TaskScheduler.h"

#include <algorithm>
#include <string>

#include "engine/async/detail/ContinuationQueue.h"
#include "engine/core/Guard.h"
#include "engine/core/Runtime.h"

namespace engine {

TaskScheduler::TaskScheduler() : _queue(std::make_shared<detail::ContinuationQueue>()) {}

// Waits still queued are destroyed with the queue; timers still pending abandon their tasks.
TaskScheduler::~TaskScheduler() = default;

size_t TaskScheduler::QueuedContinuationCount() const {
    return _queue->Entries.size();
}

void TaskScheduler::AddTimer(double dueMilliseconds, TaskSource<> source) {
    _timers.push_back({dueMilliseconds, _nextSequence++, std::move(source)});
}

void TaskScheduler::Tick(FramePhase phase, float deltaTime) {
    (void)deltaTime;
    if (phase != FramePhase::Continuations)
        return;
    Runtime& runtime = Runtime::Current();
    const double now = runtime.Clock().NowMilliseconds();

    std::vector<Timer> due;
    // Due timers leave `_timers` before any completes, so code run by a completion can add timers
    // without disturbing the loop. At 100 ms, timers due at 90 and 100 go and one due at 101
    // stays.
    auto notDue = std::stable_partition(_timers.begin(), _timers.end(),
                                        [now](const Timer& timer) { return timer.Due > now; });
    std::move(notDue, _timers.end(), std::back_inserter(due));
    _timers.erase(notDue, _timers.end());
    std::sort(due.begin(), due.end(), [](const Timer& a, const Timer& b) {
        return a.Due != b.Due ? a.Due < b.Due : a.Sequence < b.Sequence;
    });
    for (auto& timer : due)
        Guarded("Task delay", [&] { timer.Source.SetResult(); });

    // Runs after the timers. In frame 7 a wait begun in frame 6 resumes, while one begun in frame
    // 7 stays queued.
    _queue->RunBefore(runtime.FrameCount());
}

Task<> Delay(int milliseconds) {
    if (milliseconds < 0) {
        throw std::invalid_argument("Delay: negative duration " + std::to_string(milliseconds) + " ms");
    }
    TaskSource<> source;
    // Answered before the runtime is asked for, so a zero delay needs none.
    if (milliseconds == 0) {
        source.SetResult();
        return source.GetTask();
    }
    Runtime& runtime = Runtime::Current();
    runtime.Service<TaskScheduler>().AddTimer(runtime.Clock().NowMilliseconds() + milliseconds, source);
    return source.GetTask();
}

}  // namespace engine
