/*
 * Handles reach a routine's state through a weak pointer and merely read or set its flags; the
 * schedulers record when a wait may end.
 */
#include "engine/core/Routine.h"

#include "engine/core/Runtime.h"

namespace engine {

bool RoutineHandle::IsRunning() const {
    auto state = _state.lock();
    return state && !state->Stopped && !state->Finished;
}

void RoutineHandle::Stop() const {
    if (auto state = _state.lock())
        state->Stopped = true;
}

void ScheduleSeconds(RoutineState& state, float seconds) {
    const Runtime& runtime = Runtime::Current();
    state.WakeFrame = runtime.FrameCount() + 1;
    state.WakeTime = runtime.GameTime() + static_cast<double>(seconds);
}

void ScheduleNextFrame(RoutineState& state) {
    const Runtime& runtime = Runtime::Current();
    state.WakeFrame = runtime.FrameCount() + 1;
    // Clears the time left by an earlier seconds-wait, so only the frame number counts.
    state.WakeTime = 0;
}

}  // namespace engine
