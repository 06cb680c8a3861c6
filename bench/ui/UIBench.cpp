// The UI kit's costs: a UI raycast over 200 graphics, guard-layer mesh generation for a sliced and
// a tiled target, and a whole frame of the UI kit sample scene on the null backend. Steady-state
// runs must allocate nothing (allocs_per_*).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "MyAssets/GuardLayerImage/Scripts/GuardLayerImage.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/SceneFile.h"
#include "engine/core/Runtime.h"
#include "engine/render/RenderService.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasRenderer.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UIObjects.h"
#include "support/AllocationCounter.h"
#include "support/HeadlessGl.h"

namespace {

using namespace engine;

RectTransform& Place(SceneObject& object, Vector2 position, Vector2 size) {
    auto& rect = dynamic_cast<RectTransform&>(object.GetTransform());
    rect.SetAnchorMin({0, 0});
    rect.SetAnchorMax({0, 0});
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(position);
    return rect;
}

// 200 images in a 10 x 20 grid, each under a panel of its own; the point hits the first drawn (the
// bottom-most), so every other graphic is tested first.
void UIRaycastOver200Graphics(benchmark::State& state) {
    Runtime runtime;
    Canvas& canvas = CreateUIObject("Canvas").AddComponent<Canvas>();
    for (int i = 0; i < 200; ++i) {
        SceneObject& panel = CreateUIObject("Panel", &canvas.GetTransform());
        const int column = i % 10, row = i / 10;
        Place(panel, {float(column) * 100 + 40, float(row) * 90 + 40}, {80, 80});
        CreateUIObject("Image", &panel.GetTransform()).AddComponent<Image>();
    }
    EventSystem& events = EventSystem::Current();
    const Vector2 point{45, 45};
    benchmark::DoNotOptimize(events.RaycastTopmost(point));
    const bench::AllocationScope allocations;
    for (auto _ : state)
        benchmark::DoNotOptimize(events.RaycastTopmost(point));
    state.counters["allocs_per_raycast"] =
        benchmark::Counter(static_cast<double>(allocations.Count()), benchmark::Counter::kAvgIterations);
}
BENCHMARK(UIRaycastOver200Graphics)->Unit(benchmark::kMicrosecond);

// A 400 x 300 target with a 64-pixel sprite, 12-pixel borders: 9 sprite quads sliced, about 130
// tiled.
void GuardMesh(benchmark::State& state, ImageType type) {
    Runtime runtime;
    Canvas& canvas = CreateUIObject("Canvas").AddComponent<Canvas>();
    auto& layer = CreateUIObject("Guard", &canvas.GetTransform()).AddComponent<QuaverUtil::GuardLayerImage>();
    runtime.Step(0.02f);
    Texture texture("Sheet", 128, 64);
    Sprite sprite("Panel", Ref<Texture>(texture), Rect{0, 0, 64, 64}, 100, Vector4{12, 12, 12, 12});
    SceneObject& target = CreateUIObject("Target", &canvas.GetTransform());
    Place(target, {540, 960}, {400, 300});
    Image& image = target.AddComponent<Image>();
    image.SetSprite(Ref<Sprite>(sprite));
    image.SetType(type);
    layer.SetTargetObject(Ref<SceneObject>(target));
    layer.Rebuild();
    const bench::AllocationScope allocations;
    for (auto _ : state) {
        layer.SetVerticesDirty();
        layer.Rebuild();
    }
    state.counters["vertices"] = static_cast<double>(layer.GetCanvasRenderer().Vertices().size());
    state.counters["allocs_per_mesh"] =
        benchmark::Counter(static_cast<double>(allocations.Count()), benchmark::Counter::kAvgIterations);
}
BENCHMARK_CAPTURE(GuardMesh, Sliced, ImageType::Sliced)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(GuardMesh, Tiled, ImageType::Tiled)->Unit(benchmark::kMicrosecond);

// One frame of the UI kit sample (pulse, spinner and pickup tweens running, the pinned label
// following its ball) once it has settled.
void UIKitSampleFrame(benchmark::State& state) {
    Runtime runtime;
    runtime.LoadScene(SceneFile::Load(AssetDatabase::Current().Root() / "scenes" / "ui-kit-sample.json"));
    runtime.StepFrames(120, 1.0f / 60);
    const bench::AllocationScope allocations;
    for (auto _ : state)
        runtime.Step(1.0f / 60);
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations.Count()), benchmark::Counter::kAvgIterations);
}
BENCHMARK(UIKitSampleFrame)->Unit(benchmark::kMicrosecond);

// The same frame drawn with GL: overlay draws that follow each other with one material and texture
// go out as one draw call.
void UIKitSampleFrameGl(benchmark::State& state) {
    Runtime runtime{RuntimeSettings{true, 540, 960}};
    if (!bench::AttachHeadlessGl(runtime, state))
        return;
    RenderService& service = runtime.Service<RenderService>();
    runtime.LoadScene(SceneFile::Load(AssetDatabase::Current().Root() / "scenes" / "ui-kit-sample.json"));
    runtime.StepFrames(120, 1.0f / 60);
    for (auto _ : state)
        runtime.Step(1.0f / 60);
    state.counters["draw_calls"] = service.Backend().DrawCalls();
    state.counters["overlay_draws"] = static_cast<double>(service.LastFrame().Overlay.size());
}
BENCHMARK(UIKitSampleFrameGl)->Unit(benchmark::kMillisecond);

}  // namespace
