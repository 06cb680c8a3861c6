#pragma once
// The shared state of one task: its outcome, and who is waiting for it. Held by the task's
// producer (its coroutine frame or a TaskSource) and by every Task handle. Internal to engine/async.

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace engine::detail {

struct ContinuationQueue;

enum class TaskStatus { Pending, Succeeded, Faulted, Canceled };

class TaskStateBase {
public:
    TaskStateBase() = default;
    TaskStateBase(const TaskStateBase&) = delete;
    TaskStateBase& operator=(const TaskStateBase&) = delete;
    virtual ~TaskStateBase() = default;

    TaskStatus Status() const { return _status; }
    bool IsDone() const { return _status != TaskStatus::Pending; }
    /// The failure of a faulted task, or the TaskCanceledError of a canceled one; null otherwise.
    const std::exception_ptr& Error() const { return _error; }
    /// Rethrows the failure of a faulted or canceled task; std::logic_error while pending.
    void ThrowIfNotSucceeded() const;

    /// Parks a suspended coroutine until this task is done; it then resumes on the main thread in
    /// the Continuations phase of a frame later than the current one. Throws std::logic_error when
    /// no runtime is current, since nothing could ever resume it.
    void AddWaiter(std::coroutine_handle<> handle);
    /// Runs `callback` synchronously when the task is done (at once if it already is). For the
    /// combinators of this module; a callback must not throw.
    void OnDone(std::function<void(const TaskStateBase&)> callback);

    void SetSucceeded();
    /// A TaskCanceledError ends the task canceled, anything else faulted.
    void SetFailed(std::exception_ptr error);
    void SetCanceled();
    /// The producer is gone while the task is pending: nobody can complete it, so every coroutine
    /// waiting for it is destroyed (which may abandon the tasks those coroutines produce).
    void Abandon();

protected:
    void RequirePending() const;

private:
    void Finish(TaskStatus status, std::exception_ptr error);

    struct Waiter {
        std::coroutine_handle<> Handle;
        std::weak_ptr<ContinuationQueue> Queue;
        int64_t Frame;
    };

    TaskStatus _status = TaskStatus::Pending;
    std::exception_ptr _error;
    std::vector<Waiter> _waiters;
    std::vector<std::function<void(const TaskStateBase&)>> _onDone;
};

template <class T>
class TaskState final : public TaskStateBase {
public:
    template <class U>
    void SetValue(U&& value) {
        RequirePending();
        _value.emplace(std::forward<U>(value));
        SetSucceeded();
    }
    /// A copy of the result; every awaiter gets its own.
    T Value() const {
        ThrowIfNotSucceeded();
        return *_value;
    }

private:
    std::optional<T> _value;
};

template <>
class TaskState<void> final : public TaskStateBase {
public:
    void SetValue() { SetSucceeded(); }
    void Value() const { ThrowIfNotSucceeded(); }
};

}  // namespace engine::detail
