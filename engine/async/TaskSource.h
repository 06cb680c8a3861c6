#pragma once
// The producer side of a task, for callback-based SDKs: hand out GetTask(), and complete it once
// from the callback with SetResult, SetException or SetCanceled. Copies share one task. When the
// last copy is destroyed while the task is still pending, the task can never complete and every
// coroutine waiting for it is destroyed (see Task.h).

#include <concepts>
#include <exception>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <utility>

#include "engine/async/Task.h"

namespace engine {

template <class T = void>
class TaskSource {
public:
    TaskSource() : _producer(std::make_shared<Producer>()) {}

    Task<T> GetTask() const { return detail::TaskAccess::Make(_producer->State); }
    bool IsCompleted() const { return _producer->State->IsDone(); }

    /// Each Set* throws std::logic_error when the task has already completed.
    void SetResult() requires std::is_void_v<T> { _producer->State->SetValue(); }
    template <class U>
    requires(!std::is_void_v<T> && std::convertible_to<U, T>) void SetResult(U&& value) {
        _producer->State->SetValue(std::forward<U>(value));
    }
    void SetException(std::exception_ptr error) {
        if (!error)
            throw std::invalid_argument("TaskSource::SetException needs an exception");
        _producer->State->SetFailed(std::move(error));
    }
    void SetCanceled() { _producer->State->SetCanceled(); }

private:
    struct Producer {
        std::shared_ptr<detail::TaskState<T>> State = std::make_shared<detail::TaskState<T>>();
        Producer() = default;
        Producer(const Producer&) = delete;
        Producer& operator=(const Producer&) = delete;
        ~Producer() { State->Abandon(); }
    };

    std::shared_ptr<Producer> _producer;
};

}  // namespace engine
