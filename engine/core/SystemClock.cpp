/*
 * Reads the monotonic steady clock as fractional milliseconds, so later readings never go
 * backwards.
 */
#include "engine/core/SystemClock.h"

namespace engine {

double SteadySystemClock::NowMilliseconds() const {
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace engine
