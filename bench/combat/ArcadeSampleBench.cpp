// One frame of the arcade sample on the null backend with the player running: a finger holds the
// on-screen joystick and circles it, so the player runs a steady circle in the yard (its
// animator in the run state, the follower trailing it) while the turret's volleys of pooled
// bullets fly. After a warm-up (pools, buffers and the bullet pool grown) a frame allocates
// nothing: an allocation is an error.
#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/SceneFile.h"
#include "engine/core/Objects.h"
#include "engine/core/Runtime.h"
#include "engine/input/InputService.h"
#include "engine/kit/MoveControl.h"
#include "support/AllocationCounter.h"

namespace {

constexpr float FrameDelta = 1.0f / 60.0f;
// The joystick's centre on the 1080 x 1920 screen, and a hold well past its radius.
const engine::Vector2 StickCentre{540, 320};
constexpr float Reach = 300;
constexpr float TurnRate = 2;  // radians a second: a circle of 2 units at the player's 4 units/s

void ArcadeSampleFrame(benchmark::State& state) {
    engine::Runtime runtime;
    runtime.LoadScene(
        engine::SceneFile::Load(engine::AssetDatabase::Current().Root() / "scenes" / "arcade-sample.json"));
    engine::InputService& input = engine::InputService::Current();
    float angle = 0;  // heading +X first: a circle about (-3, -1), clear of the stations and bullets
    const auto hold = [&] {
        input.MoveTo(StickCentre + engine::Vector2{std::cos(angle), std::sin(angle)} * Reach, 0);
        angle += TurnRate * FrameDelta;
    };
    runtime.Step(FrameDelta);
    input.PressAt(StickCentre, 0);
    for (int i = 0; i < 600; ++i) {
        hold();
        runtime.Step(FrameDelta);
    }
    const auto control = engine::FindFirst<engine::kit::MoveControl>();
    double speed = 0;
    const bench::AllocationScope allocations;
    for (auto _ : state) {
        hold();
        runtime.Step(FrameDelta);
        speed += control->CurrentSpeed();
    }
    const uint64_t allocated = allocations.Count();
    const auto frames = static_cast<double>(state.iterations());
    state.counters["player_speed"] = speed / frames;
    state.counters["allocs_per_frame"] = static_cast<double>(allocated) / frames;
    if (allocated != 0)
        state.SkipWithError("a steady-state frame of the arcade sample allocated");
}
BENCHMARK(ArcadeSampleFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
