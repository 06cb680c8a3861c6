// Idle-arcade kit costs: a scene of 20 input stations and 20 carriers, one carrier standing in each
// station. Trading: each carrier's own factory makes an item per cool-down, the station takes one
// per cool-down and its consumer uses one per cool-down, so every pair trades every 0.25 s (items
// are created, tweened and destroyed: those frames allocate, reported in "allocs/frame"). Idle: the
// same scene with nothing to trade; a steady frame allocates nothing (an allocation is an error).

#include <benchmark/benchmark.h>

#include "MyAssets/IdleArcadePack/Scripts/Carry/ResourceContainer.h"
#include "MyAssets/IdleArcadePack/Scripts/Carry/ResourceInput.h"
#include "MyAssets/IdleArcadePack/Scripts/Carry/ResourcePorter.h"
#include "MyAssets/IdleArcadePack/Scripts/Spawn/ResourceAutomadeFactory.h"
#include "MyAssets/IdleArcadePack/Scripts/Use/ResourceConsume.h"
#include "engine/core/Objects.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/HitShape.h"
#include "engine/physics/RigidBody.h"
#include "support/AllocationCounter.h"

namespace {

constexpr float FrameDelta = 1.0f / 60.0f;
constexpr int Pairs = 20;

/// Counts the items used, to show the stations trade at their cool-down.
class CountingConsume : public ResourceAutoConsume {
public:
    ENGINE_OBJECT_TYPE(CountingConsume)
    static inline int64_t Uses = 0;
    void Consume() override {
        ++Uses;
        ResourceAutoConsume::Consume();
    }
};

template <class C>
void SetField(C& component, const char* name, engine::FieldValue value) {
    engine::FieldMap fields;
    fields.emplace_back(name, std::move(value));
    engine::FieldVisitor loader = engine::FieldVisitor::Loader(fields);
    component.VisitFields(loader);
}

ResourceContainer& Stack(const std::string& name, engine::Vector3 at, int slots) {
    auto& object = engine::CreateObject(name);
    object.GetTransform().SetPosition(at);
    auto& container = object.AddComponent<ResourceContainer>();
    for (int i = 0; i < slots; ++i) {
        auto& slot = engine::CreateObject("slot");
        slot.GetTransform().SetParent(&object.GetTransform(), false);
        slot.GetTransform().SetLocalPosition({0, 0.4f * static_cast<float>(i), 0});
        container.Container.emplace_back(&slot.GetTransform());
    }
    return container;
}

void BuildScene(bool trading) {
    auto& itemObject = engine::CreateObject("item");
    itemObject.GetTransform().SetPosition({0, -50, 0});
    auto& item = itemObject.AddComponent<Resource>();
    item.Tag = "ore";
    for (int i = 0; i < Pairs; ++i) {
        const engine::Vector3 at{static_cast<float>(i) * 4, 0, 0};
        ResourceContainer& station = Stack("station", at, 4);
        auto& zone = station.Owner().AddComponent<engine::BoxHitShape>();
        zone.SetSize({2, 2, 2});
        zone.SetTrigger(true);
        SetField(station.Owner().AddComponent<ResourceInput>(), "_container", engine::ObjectLink{&station});
        SetField(station.Owner().AddComponent<CountingConsume>(), "_coolDown", 0.25);

        ResourceContainer& back = Stack("carrier", at, 4);
        back.Owner().AddComponent<engine::RigidBody>().SetKinematic(true);
        back.Owner().AddComponent<engine::BoxHitShape>();
        SetField(back.Owner().AddComponent<ResourcePorter>(), "_container", engine::ObjectLink{&back});
        if (trading) {
            auto& factory = back.Owner().AddComponent<ResourceAutomadeFactory>();
            factory.SetResource(engine::Ref<Resource>(&item));
            SetField(factory, "_spawnRate", 0.25);
        }
    }
}

void Run(benchmark::State& state, bool trading) {
    engine::Runtime runtime;
    BuildScene(trading);
    runtime.StepFrames(240, FrameDelta);  // entries, first trades, pools and buffers grown
    CountingConsume::Uses = 0;
    const bench::AllocationScope allocations;
    for (auto _ : state)
        runtime.Step(FrameDelta);
    const uint64_t allocated = allocations.Count();
    state.counters["stations"] = Pairs;
    state.counters["trades/station/s"] = static_cast<double>(CountingConsume::Uses) /
                                         (static_cast<double>(state.iterations()) * FrameDelta * Pairs);
    state.counters["allocs/frame"] = static_cast<double>(allocated) / static_cast<double>(state.iterations());
    if (!trading && allocated != 0)
        state.SkipWithError("a steady-state frame without trades allocated");
}

void BM_TwentyStationsTrading(benchmark::State& state) {
    Run(state, true);
}
BENCHMARK(BM_TwentyStationsTrading)->Unit(benchmark::kMicrosecond);

void BM_TwentyStationsIdle(benchmark::State& state) {
    Run(state, false);
}
BENCHMARK(BM_TwentyStationsIdle)->Unit(benchmark::kMicrosecond);

}  // namespace
