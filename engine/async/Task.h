#pragma once
// Awaitable tasks on C++20 coroutines, for start-up code and SDK adapters. All on the main thread.
//
//   engine::Task<int> Answer();                 // a coroutine: co_await ..., co_return 42;
//   engine::Task<> Run() { int a = co_await Answer(); ... }
//
// Timing (docs/async.md):
// - A task starts eagerly: its body runs inside the call until the first wait on a task that is
//   not complete yet.
// - Awaiting a completed task goes on at once, in the same call.
// - A pending wait resumes on the main thread, in the Continuations phase of a frame later than
//   the one in which the wait began (TaskScheduler), never inline from the completing call.
// - A failure is raised again at the wait: a throw in the task's body, a faulted or canceled task
//   (TaskCanceledError), and awaiting an absent (default-constructed) task (MissingReferenceError).
//
// A Task is a shared handle: copies refer to the same task, and any number of coroutines may await
// it; each gets a copy of the result. The coroutine frame owns itself while it runs and is owned by
// what it waits for while suspended; a wait that can never end (its producer destroyed, or its
// runtime gone) destroys the waiting frame instead of leaking it. Coroutine lambdas must not
// capture: the lambda object is gone by the time the body resumes; pass values as parameters.

#include <coroutine>
#include <exception>
#include <memory>
#include <stdexcept>
#include <utility>

#include "engine/async/detail/TaskState.h"
#include "engine/core/Errors.h"

namespace engine {

/// Raised at the wait on a canceled task. Thrown out of a task's body, it ends that task canceled.
class TaskCanceledError : public std::runtime_error {
public:
    TaskCanceledError() : std::runtime_error("The task was canceled") {}
};

template <class T = void>
class Task;

namespace detail {

/// Builds and opens tasks for the other types of this module.
struct TaskAccess {
    template <class T>
    static Task<T> Make(std::shared_ptr<TaskState<T>> state) {
        return Task<T>(std::move(state));
    }
    template <class T>
    static const std::shared_ptr<TaskState<T>>& State(const Task<T>& task) {
        return task._state;
    }
};

template <class T>
class TaskPromiseBase {
public:
    TaskPromiseBase() = default;
    TaskPromiseBase(const TaskPromiseBase&) = delete;
    TaskPromiseBase& operator=(const TaskPromiseBase&) = delete;
    ~TaskPromiseBase() {
        // Destroyed before finishing: its waiters could never resume.
        if (!_state->IsDone())
            _state->Abandon();
    }

    Task<T> get_return_object() { return TaskAccess::Make(_state); }
    std::suspend_never initial_suspend() noexcept { return {}; }
    std::suspend_never final_suspend() noexcept { return {}; }
    void unhandled_exception() noexcept { _state->SetFailed(std::current_exception()); }

protected:
    std::shared_ptr<TaskState<T>> _state = std::make_shared<TaskState<T>>();
};

template <class T>
class TaskPromise final : public TaskPromiseBase<T> {
public:
    template <class U>
    void return_value(U&& value) {
        this->_state->SetValue(std::forward<U>(value));
    }
};

template <>
class TaskPromise<void> final : public TaskPromiseBase<void> {
public:
    void return_void() { _state->SetValue(); }
};

template <class T>
struct TaskAwaiter {
    std::shared_ptr<TaskState<T>> State;

    bool await_ready() const {
        if (!State)
            throw MissingReferenceError("Awaited an absent task");
        return State->IsDone();
    }
    void await_suspend(std::coroutine_handle<> handle) { State->AddWaiter(handle); }
    T await_resume() const { return State->Value(); }
};

}  // namespace detail

template <class T>
class [[nodiscard]] Task {
public:
    using promise_type = detail::TaskPromise<T>;

    /// An absent task: awaiting it raises MissingReferenceError.
    Task() = default;

    explicit operator bool() const { return _state != nullptr; }
    /// State queries; each throws MissingReferenceError on an absent task.
    bool IsCompleted() const { return Checked().IsDone(); }
    bool IsCompletedSuccessfully() const { return Checked().Status() == detail::TaskStatus::Succeeded; }
    bool IsFaulted() const { return Checked().Status() == detail::TaskStatus::Faulted; }
    bool IsCanceled() const { return Checked().Status() == detail::TaskStatus::Canceled; }
    /// The failure of a faulted or canceled task; null otherwise.
    std::exception_ptr Exception() const { return Checked().Error(); }
    /// The result of a completed task, or its failure raised; std::logic_error while pending.
    T Result() const { return Checked().Value(); }

    detail::TaskAwaiter<T> operator co_await() const { return {_state}; }

private:
    friend struct detail::TaskAccess;
    explicit Task(std::shared_ptr<detail::TaskState<T>> state) : _state(std::move(state)) {}

    const detail::TaskState<T>& Checked() const {
        if (!_state)
            throw MissingReferenceError("Use of an absent task");
        return *_state;
    }

    std::shared_ptr<detail::TaskState<T>> _state;
};

}  // namespace engine
