// Animator costs: a frame of 100 animators, each playing a looping two-curve clip on a child and
// taking a trigger transition into a one-shot clip (and back by exit time) every second. A steady
// frame allocates nothing ("allocs/frame" stays 0; a frame that allocates is marked as an error).

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Objects.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "support/AllocationCounter.h"

namespace {

constexpr float FrameDelta = 1.0f / 60.0f;

// The keys go from a to b at half length and back to a, so a looping clip restarts without a jump.
// A length of 1 puts them at 0, 0.5 and 1 s.
engine::AnimationCurve Curve(engine::AnimatedProperty property, engine::Vector3 a, engine::Vector3 b,
                             float length) {
    engine::AnimationCurve curve;
    curve.Path = "Arm";
    curve.Property = property;
    curve.Interpolation = engine::KeyInterpolation::Smooth;
    curve.Keys = {{0, a}, {length / 2, b}, {length, a}};
    return curve;
}

void BM_HundredAnimatorsFrame(benchmark::State& state) {
    engine::Runtime runtime;
    engine::AnimationClip idle, swing;
    idle.Length = 1;
    idle.Loop = true;
    idle.Curves = {Curve(engine::AnimatedProperty::LocalPosition, {0, 1, 0}, {0, 1.1f, 0}, 1),
                   Curve(engine::AnimatedProperty::LocalRotation, {0, 0, 0}, {0, 10, 0}, 1)};
    swing.Length = 0.5f;
    swing.Curves = {Curve(engine::AnimatedProperty::LocalPosition, {0, 1, 0}, {0, 0.4f, 1.5f}, 0.5f),
                    Curve(engine::AnimatedProperty::LocalRotation, {0, 0, 0}, {80, 0, 0}, 0.5f)};
    engine::AnimatorController controller;
    controller.Parameters = {{"Dig", engine::AnimatorParameterType::Trigger}};
    controller.States = {{"Idle", engine::Ref<engine::AnimationClip>(&idle)},
                         {"Dig", engine::Ref<engine::AnimationClip>(&swing)}};
    // The trigger can start Dig from any state; the way back has no condition and depends on exit
    // time alone.
    controller.Transitions = {{"Any", "Dig", {{"Dig", engine::ConditionMode::If}}, false, 1, 0.1f},
                              {"Dig", "Idle", {}, true, 1, 0.1f}};
    controller.Validate();

    // The loop below indexes up to 59 + 40 = 99, so a smaller count would read past the vector.
    constexpr int count = 100;
    std::vector<engine::Animator*> animators;
    for (int i = 0; i < count; ++i) {
        auto& object = engine::CreateObject("miner");
        // The child's name has to match the curves' Path, or the clips would have no object to
        // move.
        engine::CreateObject("Arm").GetTransform().SetParent(&object.GetTransform());
        auto& animator = object.AddComponent<engine::Animator>();
        animator.SetController(engine::Ref<engine::AnimatorController>(&controller));
        animators.push_back(&animator);
    }
    // Made once out here, so the timed loop does not build a string for each call.
    const std::string dig = "Dig";
    // 120 frames are two seconds, two rounds of the idle clip, run before allocations are counted.
    runtime.StepFrames(120, FrameDelta);
    int frame = 0;
    const bench::AllocationScope allocations;
    for (auto _ : state) {
        // The two indexes cover 0 to 59 and 40 to 99, which spreads the triggers over every 60
        // frames. Frame 5 triggers animators 5 and 45, and frame 45 triggers 45 and 85, so those
        // from 40 to 59 are triggered twice a round.
        animators[static_cast<size_t>(frame % 60)]->SetTrigger(dig);
        animators[static_cast<size_t>(frame % 60 + 40)]->SetTrigger(dig);
        runtime.Step(FrameDelta);
        ++frame;
    }
    // Read before the counters are filled in, because adding those entries can allocate as well.
    const uint64_t allocated = allocations.Count();
    state.counters["animators"] = count;
    state.counters["allocs/frame"] = static_cast<double>(allocated) / static_cast<double>(state.iterations());
    // Tests the total, not the average, so a single allocation in a long run is enough to fail.
    if (allocated != 0)
        state.SkipWithError("a steady-state frame allocated");
}
BENCHMARK(BM_HundredAnimatorsFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
