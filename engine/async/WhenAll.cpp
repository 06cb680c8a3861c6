/*
 * Joins several tasks into one through a shared record of their outcomes. Each task's callback
 * holds that record, which keeps the joint task's source alive, and the last to report settles the
 * result.
 */
#include "engine/async/WhenAll.h"

#include <memory>
#include <stdexcept>
#include <string>

#include "engine/async/TaskSource.h"

namespace engine {
namespace {

// The outcome of each task by index; the last one to finish completes the joint task.
struct Join {
    TaskSource<> Source;
    std::vector<std::exception_ptr> Faults;
    std::vector<bool> Canceled;
    size_t Remaining;

    // NOLINTNEXTLINE(bugprone-throw-keyword-missing): a list of captured faults, not an exception to throw
    explicit Join(size_t count) : Faults(count), Canceled(count, false), Remaining(count) {}

    void Record(size_t index, const detail::TaskStateBase& state) {
        if (state.Status() == detail::TaskStatus::Faulted)
            Faults[index] = state.Error();
        if (state.Status() == detail::TaskStatus::Canceled)
            Canceled[index] = true;
        if (--Remaining == 0)
            Finish();
    }

    // Outcomes are judged in list order, not completion order: for canceled, fault A, fault B the
    // result is fault A, because faults are searched before cancellations.
    void Finish() {
        for (const auto& fault : Faults) {
            if (fault)
                return Source.SetException(fault);
        }
        for (bool canceled : Canceled) {
            if (canceled)
                return Source.SetCanceled();
        }
        Source.SetResult();
    }
};

}  // namespace

Task<> WhenAll(const std::vector<Task<>>& tasks) {
    // Every entry is checked before a callback is registered, so a refused call leaves nothing
    // attached.
    for (size_t i = 0; i < tasks.size(); ++i) {
        if (!tasks[i])
            throw std::invalid_argument("WhenAll: the task at index " + std::to_string(i) + " is absent");
    }
    auto join = std::make_shared<Join>(tasks.size());
    Task<> result = join->Source.GetTask();
    // With no tasks no callback would ever run, so the result is settled here.
    if (tasks.empty()) {
        join->Source.SetResult();
        return result;
    }
    // `Remaining` already holds the full count, so a task that reports at once can't finish the
    // join early: of three, the first only lowers it to 2.
    for (size_t i = 0; i < tasks.size(); ++i) {
        detail::TaskAccess::State(tasks[i])->OnDone(
            [join, i](const detail::TaskStateBase& state) { join->Record(i, state); });
    }
    return result;
}

}  // namespace engine
