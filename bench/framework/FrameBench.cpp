// Game framework costs: a frame of an idle level scene whose objects carry a game manager and a
// timer owner, and the two per-frame calls on their own. Steady state must not allocate: the
// counting global operator new shows it ("allocs/frame" and "allocs/call" stay 0; a benchmark
// that allocates is marked as an error).

#include <benchmark/benchmark.h>

#include <optional>

#include "MyAssets/GameSystem/GameManager.h"
#include "MyAssets/GameSystem/GenericGameState.h"
#include "MyAssets/GameSystem/StateMachine.h"
#include "MyAssets/Timer/Timer.h"
#include "engine/core/Objects.h"
#include "engine/core/Runtime.h"
#include "support/AllocationCounter.h"

namespace {

class BenchManager : public GameSystem::GameManager<GenericGameState> {
public:
    ENGINE_OBJECT_TYPE(BenchManager)
};

/// Owns a looping timer and advances it every frame, as the kit's stations do.
class TimerOwner : public engine::Component {
public:
    ENGINE_OBJECT_TYPE(TimerOwner)
    int Completions = 0;

protected:
    void OnStart() override {
        _timer.emplace(0.5f, true, [this] { ++Completions; });
    }
    void OnFrame() override { _timer->Update(); }

private:
    std::optional<Timer> _timer;
};

constexpr float FrameDelta = 1.0f / 60.0f;

/// `allocations`: counted right after the timed loop (setting a counter allocates).
void ReportAllocations(benchmark::State& state, uint64_t allocations, const char* name) {
    state.counters[name] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
    if (allocations != 0)
        state.SkipWithError("a steady-state step allocated");
}

// One frame (frame, physics and late-frame steps) of 1,000 objects, each with a game manager
// whose current state has one subscriber on each pumped stream, and a timer owner.
void BM_IdleSceneFrame(benchmark::State& state) {
    engine::Runtime runtime;
    constexpr int count = 1000;
    int pushes = 0;
    for (int i = 0; i < count; ++i) {
        auto& object = engine::CreateObject("level object");
        auto& manager = object.AddComponent<BenchManager>();
        object.AddComponent<TimerOwner>();
        GameSystem::State& start = manager.GetStateMachine()->GetState(GenericGameState::Start);
        start.OnUpdate.Subscribe([&pushes](engine::rx::Unit) { ++pushes; });
        start.OnFixedUpdate.Subscribe([&pushes](engine::rx::Unit) { ++pushes; });
        start.OnLateUpdate.Subscribe([&pushes](engine::rx::Unit) { ++pushes; });
    }
    runtime.StepFrames(120, FrameDelta);  // start steps, timer creation, first completions
    const bench::AllocationScope allocations;
    for (auto _ : state)
        runtime.Step(FrameDelta);
    const uint64_t allocated = allocations.Count();  // before the counters below allocate
    state.counters["objects"] = count;
    ReportAllocations(state, allocated, "allocs/frame");
    benchmark::DoNotOptimize(pushes);
}
BENCHMARK(BM_IdleSceneFrame)->Unit(benchmark::kMicrosecond);

void BM_StateMachineUpdate(benchmark::State& state) {
    GameSystem::StateMachine<GenericGameState> machine;
    int pushes = 0;
    machine.GetState(GenericGameState::Playing).OnUpdate.Subscribe([&pushes](engine::rx::Unit) { ++pushes; });
    machine.ChangeState(GenericGameState::Playing);
    const bench::AllocationScope allocations;
    for (auto _ : state)
        machine.Update();
    ReportAllocations(state, allocations.Count(), "allocs/call");
    benchmark::DoNotOptimize(pushes);
}
BENCHMARK(BM_StateMachineUpdate);

// A looping timer with a tick and a completion listener; completes every 30 calls.
void BM_TimerUpdate(benchmark::State& state) {
    engine::Runtime runtime;
    runtime.Step(FrameDelta);  // the scaled delta the timer adds
    int ticks = 0, completions = 0;
    Timer timer(0.5f, true, [&completions] { ++completions; });
    timer._onTick->AddListener([&ticks] { ++ticks; });
    const bench::AllocationScope allocations;
    for (auto _ : state)
        timer.Update();
    ReportAllocations(state, allocations.Count(), "allocs/call");
    benchmark::DoNotOptimize(ticks + completions);
}
BENCHMARK(BM_TimerUpdate);

}  // namespace
