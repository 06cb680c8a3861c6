#pragma once
// The runtime service behind tasks: the main-thread queue of resumed waits and the system-clock
// timers of Delay. Obtain it with Runtime::Current().Service<TaskScheduler>(); it is created on
// the first pending wait or delay. Everything runs in FramePhase::Continuations, each step inside
// engine::Guarded:
//   1. timers whose due time has been reached on Runtime::Clock() complete, earliest due first
//      (ties in creation order);
//   2. waits whose task has completed resume, in completion order, provided the wait began in an
//      earlier frame; the rest, and waits completed during this step, stay for the next frame.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/async/Task.h"
#include "engine/async/TaskSource.h"
#include "engine/core/RuntimeService.h"

namespace engine {

namespace detail {
struct ContinuationQueue;
}

class TaskScheduler final : public RuntimeService {
public:
    TaskScheduler();
    ~TaskScheduler() override;

    void Tick(FramePhase phase, float deltaTime) override;

    /// Completes `source` in the first Continuations phase at which the system clock reads at
    /// least `dueMilliseconds`.
    void AddTimer(double dueMilliseconds, TaskSource<> source);
    /// Timers not yet due, and waits not yet resumed.
    size_t PendingTimerCount() const { return _timers.size(); }
    size_t QueuedContinuationCount() const;

    const std::shared_ptr<detail::ContinuationQueue>& Queue() const { return _queue; }

private:
    struct Timer {
        double Due;
        uint64_t Sequence;
        TaskSource<> Source;
    };

    std::vector<Timer> _timers;
    uint64_t _nextSequence = 0;
    std::shared_ptr<detail::ContinuationQueue> _queue;
};

/// A task that completes `milliseconds` after the call on the runtime's system clock (steady, or
/// the manual clock in tests; unaffected by time scale and pause). Zero gives a completed task;
/// a negative duration throws std::invalid_argument; std::logic_error without a current runtime.
Task<> Delay(int milliseconds);

}  // namespace engine
