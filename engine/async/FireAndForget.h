#pragma once
// Hands a task that nobody awaits to the engine: the routine runs on by itself, and when it fails
// (a throw, a faulted or canceled wait) the engine logs one error line,
//   "Unhandled task failure: <message>"
// on the main thread at the moment it fails; the application goes on.

#include "engine/async/Task.h"

namespace engine {

/// Throws MissingReferenceError for an absent task.
void FireAndForget(const Task<>& task);

}  // namespace engine
