#pragma once
// An elapsed-time timer held by the component that owns it. The owner calls Update once per frame;
// each call adds the frame's scaled delta time (engine::Time::DeltaTime) to TotalTime. The timer is
// ended while LimitTime < TotalTime (strictly; false when either is NaN). Nothing is clamped.
//
// Update raises _onTick on every step that is not paused, and _onComplete at a crossing: when the
// ended state after the step differs from the one before it. A looping timer also completes a step
// that begins and ends ended (its count still holds whole limits), and after each completion
// subtracts LimitTime once, keeping the overshoot. So a looping timer completes at most once per
// Update and, over its steps, once for every LimitTime of counted time. Setters never complete.
//
// The four callback lists may be replaced or set to none by a user; a none list is skipped, and a
// list replaced by its own listener finishes the raise under way. Movable, not copyable: a copy
// would share its callback lists.

#include "engine/core/CallbackList.h"
#include "engine/core/Fields.h"

class Timer {
public:
    Timer(float limittime, bool isLoop);
    /// As above, with `action` as the first listener of _onComplete.
    Timer(float limittime, bool isLoop, engine::CallbackList<>::Listener action);
    Timer(Timer&&) = default;
    Timer& operator=(Timer&&) = default;
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    float LimitTime;      // seconds
    float TotalTime = 0;  // seconds counted so far
    bool IsLoop;
    bool IsPause = false;  // Update does nothing while set
    engine::CallbackListField<> _onComplete = engine::MakeCallbackList<>();
    engine::CallbackListField<> _onPause = engine::MakeCallbackList<>();
    engine::CallbackListField<> _onTick = engine::MakeCallbackList<>();
    engine::CallbackListField<> _onResume = engine::MakeCallbackList<>();

    /// One step of the count; allocates nothing.
    void Update();
    bool IsEnd() const { return LimitTime < TotalTime; }

    void ResetLoopTimer() { TotalTime = TotalTime - LimitTime; }
    void ResetTimer() { TotalTime = 0; }
    void ResetTimer(float limitTime) {
        TotalTime = 0;
        LimitTime = limitTime;
    }
    void SetTime(float time) { TotalTime = time; }
    /// TotalTime / LimitTime, not clamped; float division for a limit of 0 (NaN or infinity, as
    /// callers expect, so the sanitizer build's division check is off here alone).
    __attribute__((no_sanitize("float-divide-by-zero"))) float GetProgress() const {
        return TotalTime / LimitTime;
    }
    void AddTime(float time) { TotalTime = TotalTime + time; }
    void RemoveTime(float time) { TotalTime = TotalTime - time; }

    /// Sets IsPause and raises _onPause, also when already paused.
    void Pause();
    /// Clears IsPause and raises _onResume, also when not paused.
    void Resume();

    /// Its serialized fields, for a component that keeps a timer in a serialized field.
    void VisitFields(engine::FieldVisitor& v);
};

/// A timer in a serialized field is stored as an object of its public fields.
template <>
struct engine::FieldCodec<Timer> {
    static FieldValue Save(const Timer& timer);
    static void Load(const FieldValue& in, Timer& timer);
};
