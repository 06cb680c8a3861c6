#pragma once
// Fault isolation for engine callbacks: a callback that throws is logged at error level with the
// name of the object it ran for, and the caller goes on.

#include <exception>
#include <string_view>

namespace engine {

/// Logs the exception currently being handled, naming `context` (an object name or a callback kind).
void LogFault(std::string_view context, std::exception_ptr error);

/// Runs `callback`; a throw is logged with `context` and swallowed. Returns false when it threw.
template <class Callback>
bool Guarded(std::string_view context, Callback&& callback) {
    try {
        callback();
        return true;
    } catch (...) {
        LogFault(context, std::current_exception());
        return false;
    }
}

}  // namespace engine
