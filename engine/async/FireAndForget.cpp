/*
 * Registers a completion callback on a task that logs its error, if it ends with one.
 */
#include "engine/async/FireAndForget.h"

#include <string>

#include "engine/core/Log.h"

namespace engine {
namespace {

// An exception_ptr can't be inspected directly, so it is rethrown to read its message; anything
// not derived from std::exception gets a fixed text.
std::string Describe(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown error";
    }
}

}  // namespace

void FireAndForget(const Task<>& task) {
    const auto& state = detail::TaskAccess::State(task);
    if (!state)
        throw MissingReferenceError("FireAndForget of an absent task");
    state->OnDone([](const detail::TaskStateBase& done) {
        if (done.Error())
            Log::Error("Unhandled task failure: " + Describe(done.Error()));
    });
}

}  // namespace engine
