#pragma once
// Timed routines: coroutines that run on a component's frame loop.
//
//     engine::Routine Blink() {
//         while (true) { Toggle(); co_await engine::WaitForSeconds(0.5f); }
//     }
//     auto handle = StartRoutine(Blink());
//
// The first step runs inside StartRoutine. A seconds-wait counts scaled game time and ends no
// earlier than the next frame (a wait of 0 or less lasts one frame; nothing elapses at time scale
// 0). A frame-wait ends on the next frame whatever the time scale. Resumptions run in the routine
// phase of the frame, after the frame steps.

#include <coroutine>
#include <cstdint>
#include <exception>
#include <memory>

namespace engine {

class Component;

struct RoutineState {
    std::coroutine_handle<> Handle;
    Component* Owner = nullptr;
    std::shared_ptr<bool> OwnerAlive;
    double WakeTime = 0;    // game time at which a seconds-wait ends
    int64_t WakeFrame = 0;  // the first frame in which the routine may resume
    bool Stopped = false;
    bool Finished = false;
    std::exception_ptr Error;
};

class Routine {
public:
    struct promise_type {
        std::shared_ptr<RoutineState> State = std::make_shared<RoutineState>();

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { State->Error = std::current_exception(); }
    };

    Routine(Routine&& other) noexcept : _handle(other._handle) { other._handle = {}; }
    Routine& operator=(Routine&&) = delete;
    Routine(const Routine&) = delete;
    ~Routine() {
        if (_handle)
            _handle.destroy();
    }

    /// Hands the coroutine over to the runtime.
    std::coroutine_handle<promise_type> Release() {
        auto h = _handle;
        _handle = {};
        return h;
    }

private:
    explicit Routine(std::coroutine_handle<promise_type> handle) : _handle(handle) {}
    std::coroutine_handle<promise_type> _handle;
};

/// A handle to stop a started routine; empty handles and ended routines are ignored.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<RoutineState> state) : _state(std::move(state)) {}
    bool IsRunning() const;
    void Stop() const;

private:
    std::weak_ptr<RoutineState> _state;
};

/// Schedules the calling routine's wake-up; used by the awaitables below.
void ScheduleSeconds(RoutineState& state, float seconds);
void ScheduleNextFrame(RoutineState& state);

struct WaitForSeconds {
    float Seconds;
    explicit WaitForSeconds(float seconds) : Seconds(seconds) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
        ScheduleSeconds(*h.promise().State, Seconds);
    }
    void await_resume() const noexcept {}
};

struct WaitForFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
        ScheduleNextFrame(*h.promise().State);
    }
    void await_resume() const noexcept {}
};

}  // namespace engine
