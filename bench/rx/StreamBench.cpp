// Stream fan-out: one add stream heard by many subscribers, as every board of a level hears every
// take. Each of the N listeners subscribes once directly and twice through
// Delay(0.1 s).DelayFrame(1).Where(...), and an element is added every six frames, so each frame
// holds pushes, time-delayed deliveries and frame-delayed deliveries in the board game's mix.
//
// "ns/listener-take" is the frame's cost spread over the listeners a take reaches; "allocs/frame"
// counts global heap allocations per timed frame (0 in steady state).

#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/Objects.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/rx/ReactiveCollection.h"
#include "support/AllocationCounter.h"

namespace {

constexpr float Frame = 1.0f / 60;
constexpr int FramesPerTake = 6;

using Hand = engine::rx::ReactiveCollection<engine::Ref<engine::Transform>>;
using Taken = Hand::AddEvent;

void BM_StreamFanOutFrame(benchmark::State& state) {
    engine::Runtime runtime;
    const int listeners = static_cast<int>(state.range(0));
    Hand hand;
    engine::Transform& item = engine::CreateObject("item").GetTransform();
    int heard = 0, tested = 0;
    for (int i = 0; i < listeners; ++i) {
        hand.ObserveAdd().Subscribe([&heard](const Taken& e) { heard += e.Value ? 1 : 0; });
        const auto later = hand.ObserveAdd().Delay(0.1f).DelayFrame(1);
        later.Where([&tested](const Taken&) { return ++tested < 0; }).Subscribe([](const Taken&) {});
        later.Where([&tested](const Taken& e) { return e.Value && ++tested < 0; })
            .Subscribe([](const Taken&) {});
    }
    auto frame = [&](int index) {
        if (index % FramesPerTake == 0) {
            hand.Add(engine::Ref<engine::Transform>(item));
            hand.RemoveAt(0);
        }
        runtime.Step(Frame);
    };
    int index = 0;
    for (; index < 10 * FramesPerTake; ++index)  // every stage has held and delivered
        frame(index);
    const bench::AllocationScope allocations;
    for (auto _ : state)
        frame(index++);
    const uint64_t allocated = allocations.Count();
    benchmark::DoNotOptimize(heard + tested);
    state.counters["allocs/frame"] = static_cast<double>(allocated) / static_cast<double>(state.iterations());
    // Reads as nanoseconds (the library prints the unit as "s").
    state.counters["ns/listener-take"] =
        benchmark::Counter(static_cast<double>(listeners) / FramesPerTake * 1e-9,
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_StreamFanOutFrame)->Arg(250)->Arg(2500)->Unit(benchmark::kMicrosecond);

}  // namespace
