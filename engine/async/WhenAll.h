#pragma once
// Wait-for-all over tasks that are already running.

#include <vector>

#include "engine/async/Task.h"

namespace engine {

/// A task that completes when every task in `tasks` has completed. Faulted when any faulted (with
/// the failure of the first faulted one in list order), else canceled when any was canceled.
/// Completes within the call when the list is empty or every task already completed, so awaiting
/// it then goes on at once. An absent entry throws std::invalid_argument naming its index.
Task<> WhenAll(const std::vector<Task<>>& tasks);

}  // namespace engine
