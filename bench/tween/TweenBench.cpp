// Tween engine costs: updating many running tweens and sequences, and creating a tween.
// Steady-state updates must not allocate: the counting global operator new shows it
// ("allocs/update" stays 0).

#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/Objects.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenEngine.h"
#include "support/AllocationCounter.h"

namespace {

using engine::Ease;
using engine::Transform;
using engine::Vector3;
namespace tween = engine::tween;

std::vector<Transform*> MakeTransforms(int count) {
    std::vector<Transform*> transforms;
    transforms.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        transforms.push_back(&engine::CreateObject("t").GetTransform());
    }
    return transforms;
}

// "ns/<item>" reads as nanoseconds (the library prints the unit as "s").
void ReportUpdate(benchmark::State& state, long long allocations, int itemsPerUpdate, const char* perItem) {
    state.counters["items"] = itemsPerUpdate;
    state.counters[perItem] =
        benchmark::Counter(static_cast<double>(itemsPerUpdate) * 1e-9,
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["allocs/update"] =
        static_cast<double>(allocations) / static_cast<double>(state.iterations());
}

// 10,000 concurrent world-position tweens (endless, so the set stays the same).
void BM_UpdatePositionTweens(benchmark::State& state) {
    engine::Runtime runtime;
    auto& engine = engine::TweenEngine::Current();
    constexpr int count = 10000;
    for (Transform* t : MakeTransforms(count)) {
        tween::Move(*t, {1, 2, 3}, 1.0f).SetLoops(-1).SetEase(Ease::InOutSine);
    }
    engine.Update(0.016f);  // first update reads the start values
    const long long before = static_cast<long long>(bench::AllocationCount());
    for (auto _ : state) {
        engine.Update(0.016f);
    }
    ReportUpdate(state, static_cast<long long>(bench::AllocationCount()) - before, count, "ns/tween");
}
BENCHMARK(BM_UpdatePositionTweens)->Unit(benchmark::kMicrosecond);

// The reference for the tween update: a plain loop over the same transforms that evaluates the
// same ease on looping progress and writes the same field. The update is meant to stay within 3x.
void BM_UpdatePositionTweensReference(benchmark::State& state) {
    engine::Runtime runtime;
    constexpr int count = 10000;
    const std::vector<Transform*> transforms = MakeTransforms(count);
    const Vector3 from{0, 0, 0}, to{1, 2, 3};
    float elapsed = 0;
    const long long before = static_cast<long long>(bench::AllocationCount());
    for (auto _ : state) {
        elapsed += 0.016f;
        if (elapsed >= 1.0f)
            elapsed -= 1.0f;
        for (Transform* t : transforms)
            t->SetPosition(from + (to - from) * engine::ApplyEase(Ease::InOutSine, elapsed));
    }
    ReportUpdate(state, static_cast<long long>(bench::AllocationCount()) - before, count, "ns/tween");
}
BENCHMARK(BM_UpdatePositionTweensReference)->Unit(benchmark::kMicrosecond);

// 1,000 sequences of ten appended moves each.
void BM_UpdateSequences(benchmark::State& state) {
    engine::Runtime runtime;
    auto& engine = engine::TweenEngine::Current();
    constexpr int count = 1000;
    for (Transform* t : MakeTransforms(count)) {
        engine::Sequence s = tween::NewSequence();
        for (int step = 0; step < 10; ++step) {
            s.Append(tween::Move(*t, {static_cast<float>(step), 0, 0}, 0.1f));
        }
        s.SetLoops(-1);
    }
    engine.Update(0.016f);
    const long long before = static_cast<long long>(bench::AllocationCount());
    for (auto _ : state) {
        engine.Update(0.016f);
    }
    ReportUpdate(state, static_cast<long long>(bench::AllocationCount()) - before, count, "ns/sequence");
}
BENCHMARK(BM_UpdateSequences)->Unit(benchmark::kMicrosecond);

// Creating a tween (builder calls included), in batches of 1,000 killed outside the timing.
void BM_CreateTween(benchmark::State& state) {
    engine::Runtime runtime;
    auto& engine = engine::TweenEngine::Current();
    constexpr int batch = 1000;
    std::vector<Transform*> transforms = MakeTransforms(batch);
    std::vector<engine::Tween> created(batch);
    for (auto _ : state) {
        for (int i = 0; i < batch; ++i) {
            created[static_cast<size_t>(i)] =
                tween::Move(*transforms[static_cast<size_t>(i)], {1, 2, 3}, 0.5f).SetEase(Ease::Linear);
        }
        state.PauseTiming();
        for (engine::Tween& t : created) {
            t.Kill();
        }
        engine.Update(0);
        state.ResumeTiming();
    }
    state.counters["ns/create"] =
        benchmark::Counter(static_cast<double>(batch) * 1e-9,
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_CreateTween)->Unit(benchmark::kMicrosecond);

}  // namespace
