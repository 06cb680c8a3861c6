/*
 * Turns a caught exception into one error line, "context: reason"; a thrown value not derived from
 * std::exception reads "unknown error".
 */
#include "engine/core/Guard.h"

#include <string>

#include "engine/core/Log.h"

namespace engine {

void LogFault(std::string_view context, std::exception_ptr error) {
    std::string reason = "unknown error";
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        reason = e.what();
    } catch (...) {
    }
    Log::Error(std::string(context) + ": " + reason);
}

}  // namespace engine
