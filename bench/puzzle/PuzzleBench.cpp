// One frame of the largest level while ten tap sequences run, on the null renderer and the null
// audio backend. Each cycle (untimed) loads the level afresh and taps the first ten screws of its
// solution, one a frame; the timed frames follow, while all ten sequences are still under way.
// None of the timed frames has a tap.
//
// "allocs/frame" counts global heap allocations per timed frame, leaving out only the frames in
// which a board hinges: such a frame creates a component (the board's HingeJoint) and registers
// it, which allocates. Those frames are counted apart, not hidden: "hinge frames" is their share
// of the timed frames and "allocs/hinge frame" their allocations each. A board hinges at most
// once and turns dynamic as it does, so a frame that ends with more dynamic boards than it began
// with is a hinge frame.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/BuildList.h"
#include "engine/assets/JsonValue.h"
#include "engine/core/Objects.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "puzzle/Board.h"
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

int DynamicBoards(const std::vector<engine::Ref<Board>>& boards) {
    int dynamic = 0;
    for (const engine::Ref<Board>& board : boards) {
        if (board && !board->Rigidbody()->IsKinematic())
            ++dynamic;
    }
    return dynamic;
}

void BM_LargestLevelFrameWithTenTapSequences(benchmark::State& state) {
    engine::Runtime runtime;
    const std::filesystem::path assets = engine::AssetDatabase::Current().Root();
    runtime.SetBuildList(engine::BuildList::Load(assets / "build.json").Sources());
    const std::vector<std::string> screws = SolutionScrews(assets);
    std::vector<engine::Ref<Board>> boards;
    int dynamicBoards = 0;
    int frameInCycle = TimedFramesPerCycle;
    uint64_t allocations = 0, hingeAllocations = 0;
    int64_t frames = 0, hingeFrames = 0;
    for (auto _ : state) {
        if (frameInCycle == TimedFramesPerCycle) {
            state.PauseTiming();
            StartCycle(runtime, screws);
            boards = engine::FindAll<Board>();
            dynamicBoards = DynamicBoards(boards);
            frameInCycle = 0;
            state.ResumeTiming();
        }
        const bench::AllocationScope scope;
        runtime.Step(Frame);
        const uint64_t made = scope.Count();
        const int dynamicNow = DynamicBoards(boards);
        if (dynamicNow > dynamicBoards) {
            hingeAllocations += made;
            ++hingeFrames;
        } else {
            allocations += made;
            ++frames;
        }
        dynamicBoards = dynamicNow;
        ++frameInCycle;
    }
    auto per = [](uint64_t count, int64_t of) {
        return of > 0 ? static_cast<double>(count) / static_cast<double>(of) : 0.0;
    };
    state.counters["allocs/frame"] = per(allocations, frames);
    state.counters["hinge frames"] = per(static_cast<uint64_t>(hingeFrames), frames + hingeFrames);
    state.counters["allocs/hinge frame"] = per(hingeAllocations, hingeFrames);
}
BENCHMARK(BM_LargestLevelFrameWithTenTapSequences)->Unit(benchmark::kMicrosecond);

}  // namespace
