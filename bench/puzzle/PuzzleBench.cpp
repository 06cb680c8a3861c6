// One frame of the largest level while ten tap sequences run, on the null renderer and the null
// audio backend. Each cycle (untimed) loads the level afresh and taps the first ten screws of its
// solution, one a frame; the timed frames follow, while all ten sequences are still under way.
// "allocs/frame" counts global heap allocations in the timed frames, none of which has a tap.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/BuildList.h"
#include "engine/assets/JsonValue.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "support/AllocationCounter.h"

namespace {

constexpr int LargestLevel = 10;
constexpr int Taps = 10;
constexpr int TimedFramesPerCycle = 25;  // the first sequence ends 36 frames after its tap
constexpr float Frame = 1.0f / 60;

std::vector<std::string> SolutionScrews(const std::filesystem::path& assets) {
    const engine::FieldValue solution = engine::ReadJsonValue(assets / "solutions" / "level-10.json");
    std::vector<std::string> names;
    for (const engine::FieldValue& action : *solution.As<engine::FieldList>())
        names.push_back(*action.Find("object")->As<std::string>());
    return names;
}

void StartCycle(engine::Runtime& runtime, const std::vector<std::string>& screws) {
    runtime.LoadScene(LargestLevel);
    runtime.Step(Frame);
    for (int i = 0; i < Taps; ++i) {
        runtime.ActiveScene().FindObject(screws[static_cast<size_t>(i)])->SendShapePointerDown();
        runtime.Step(Frame);
    }
}

void BM_LargestLevelFrameWithTenTapSequences(benchmark::State& state) {
    engine::Runtime runtime;
    const std::filesystem::path assets = engine::AssetDatabase::Current().Root();
    runtime.SetBuildList(engine::BuildList::Load(assets / "build.json").Sources());
    const std::vector<std::string> screws = SolutionScrews(assets);
    int frameInCycle = TimedFramesPerCycle;
    uint64_t allocations = 0;
    int64_t frames = 0;
    for (auto _ : state) {
        if (frameInCycle == TimedFramesPerCycle) {
            state.PauseTiming();
            StartCycle(runtime, screws);
            frameInCycle = 0;
            state.ResumeTiming();
        }
        const bench::AllocationScope scope;
        runtime.Step(Frame);
        allocations += scope.Count();
        ++frames;
        ++frameInCycle;
    }
    state.counters["allocs/frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
}
BENCHMARK(BM_LargestLevelFrameWithTenTapSequences)->Unit(benchmark::kMicrosecond);

}  // namespace
