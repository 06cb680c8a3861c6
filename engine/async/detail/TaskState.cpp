/*
 * Takes a task from pending to its one final status and releases whoever waits for it. The three
 * setters all go through Finish, which posts parked coroutines to the queue of the runtime they
 * began waiting in and then runs the callbacks on the spot. Abandon is the other way out: it
 * destroys the waiters and leaves the status pending.
 */
#include "engine/async/detail/TaskState.h"

#include "engine/async/Task.h"
#include "engine/async/TaskScheduler.h"
#include "engine/async/detail/ContinuationQueue.h"
#include "engine/core/Runtime.h"

namespace engine::detail {

void TaskStateBase::ThrowIfNotSucceeded() const {
    if (_status == TaskStatus::Pending)
        throw std::logic_error("The task has not completed yet");
    if (_error)
        std::rethrow_exception(_error);
}

void TaskStateBase::RequirePending() const {
    if (_status != TaskStatus::Pending)
        throw std::logic_error("The task has already completed");
}

void TaskStateBase::AddWaiter(std::coroutine_handle<> handle) {
    Runtime* runtime = Runtime::TryCurrent();
    if (runtime == nullptr) {
        throw std::logic_error("Awaiting a pending task needs a current Runtime to resume on");
    }
    // The queue is stored as a weak pointer, so a parked wait does not keep it alive and Finish
    // can tell when it is gone.
    _waiters.push_back({handle, runtime->Service<TaskScheduler>().Queue(), runtime->FrameCount()});
}

void TaskStateBase::OnDone(std::function<void(const TaskStateBase&)> callback) {
    if (IsDone()) {
        callback(*this);
        return;
    }
    _onDone.push_back(std::move(callback));
}

void TaskStateBase::SetSucceeded() {
    Finish(TaskStatus::Succeeded, nullptr);
}

void TaskStateBase::SetFailed(std::exception_ptr error) {
    try {
        // Rethrowing is how the stored exception's type is found, so error must not be null.
        std::rethrow_exception(error);
    } catch (const TaskCanceledError&) {
        Finish(TaskStatus::Canceled, error);
    } catch (...) {
        Finish(TaskStatus::Faulted, error);
    }
}

void TaskStateBase::SetCanceled() {
    Finish(TaskStatus::Canceled, std::make_exception_ptr(TaskCanceledError()));
}

void TaskStateBase::Finish(TaskStatus status, std::exception_ptr error) {
    RequirePending();
    _status = status;
    _error = std::move(error);
    // Both lists move to locals first, since destroying a coroutine or running a callback may
    // reach this task again.
    auto waiters = std::move(_waiters);
    auto callbacks = std::move(_onDone);
    _waiters.clear();
    _onDone.clear();
    for (auto& waiter : waiters) {
        if (auto queue = waiter.Queue.lock()) {
            // A wait begun in frame 10 is passed over by RunBefore(10) and resumed by
            // RunBefore(11).
            queue->Post(waiter.Handle, waiter.Frame);
        } else {
            // The runtime the wait began in is gone; its main thread will never resume it.
            waiter.Handle.destroy();
        }
    }
    for (auto& callback : callbacks)
        callback(*this);
}

void TaskStateBase::Abandon() {
    if (IsDone())
        return;
    auto waiters = std::move(_waiters);
    // The callbacks are dropped without being called.
    auto callbacks = std::move(_onDone);
    _waiters.clear();
    _onDone.clear();
    for (auto& waiter : waiters)
        waiter.Handle.destroy();
}

}  // namespace engine::detail
