// CPU cost of drawing a level-sized scene: 50 mesh renderers (boards, screws, slots) under one
// camera and 20 UI elements (10 images, 10 text labels) on an overlay canvas.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Camera.h"
#include "engine/core/Objects.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderService.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/UIObjects.h"
#include "support/AllocationCounter.h"
#include "support/HeadlessGl.h"

namespace {

using namespace engine;

// Builds the whole scene in its constructor and afterwards only owns the shared materials; the
// objects belong to the running engine, so a Runtime must exist before a LevelScene is made.
class LevelScene {
public:
    LevelScene() {
        SceneObject& camera = CreateObject("Main Camera");
        camera.SetTag("MainCamera");
        camera.GetTransform().SetPosition({0, 0, -20});
        camera.AddComponent<Camera>();
        // Indices 0 to 3 hold the board materials, and the one pushed after the loop, index 4, is
        // the screws'; the choice of material below relies on that order.
        for (int i = 0; i < 4; ++i) {
            _materials.push_back(
                std::make_unique<Material>("Board " + std::to_string(i), Shader::Find("Lit")));
        }
        _materials.push_back(std::make_unique<Material>("Screw", Shader::Find("Lit")));
        for (int i = 0; i < 50; ++i) {
            // Even numbers are screws and odd ones boards, 25 of each, laid out seven to a row;
            // the last, i = 49, is a board in column 0 of row 7, at (-3, 4, 0).
            const bool screw = i % 2 == 0;
            const int column = i % 7, row = i / 7;
            SceneObject& object = CreateObject(screw ? "Screw" : "Board");
            object.GetTransform().SetPosition({float(column) - 3, float(row) - 3, screw ? -0.5f : 0});
            object.AddComponent<MeshFilter>().SetSharedMesh(Mesh::Builtin(screw ? "Screw" : "Box"));
            auto& renderer = object.AddComponent<MeshRenderer>();
            // Set before the emission change below, which goes to i = 0, 10, 20, 30 and 40: all
            // even, so five screws and no boards.
            renderer.SetSharedMaterial(Ref<Material>(*_materials[screw ? 4 : size_t(i % 4)]));
            // Like the hand slots, a few renderers own instances with their own emission.
            if (i % 10 == 0)
                renderer.Material()->SetColor("_EmissionColor", Color(1, 1, 0, 1));
        }
        SceneObject& canvas = CreateUIObject("Canvas");
        canvas.AddComponent<CanvasScaler>();
        canvas.AddComponent<Canvas>();
        for (int i = 0; i < 10; ++i) {
            AddElement<Image>("Image", canvas.GetTransform(), i);
            AddElement<TextLabel>("Label", canvas.GetTransform(), i)
                .SetText("Level " + std::to_string(i + 1));
        }
    }

private:
    template <class T>
    T& AddElement(const char* name, Transform& parent, int index) {
        SceneObject& object = CreateUIObject(name, &parent);
        // The cast throws std::bad_cast if the UI object came without a RectTransform, so a
        // wrongly built canvas cannot be measured unnoticed.
        auto& rect = dynamic_cast<RectTransform&>(object.GetTransform());
        rect.SetSizeDelta({200, 60});
        // The index alone sets the height, so the image and label of one index overlap: index 0
        // sits at y -350 and index 9 at 280, with gaps of 10 between elements 60 high.
        rect.SetAnchoredPosition({0, float(index) * 70 - 350});
        return object.AddComponent<T>();
    }

    std::vector<std::unique_ptr<Material>> _materials;
};

// Calls RenderNow directly instead of stepping the runtime, so the timed loop holds drawing and no
// simulation steps.
void NullBackendFrame(benchmark::State& state) {
    Runtime runtime;
    LevelScene scene;
    RenderService& service = runtime.Service<RenderService>();
    service.RenderNow();  // first frame builds the UI geometry
    const bench::AllocationScope allocations;
    for (auto _ : state)
        service.RenderNow();
    state.counters["draws"] = service.Backend().DrawCalls();
    state.counters["allocs_per_frame"] =
        benchmark::Counter(static_cast<double>(allocations.Count()), benchmark::Counter::kAvgIterations);
}
BENCHMARK(NullBackendFrame)->Unit(benchmark::kMicrosecond);

void GlBackendFrame(benchmark::State& state) {
    Runtime runtime{RuntimeSettings{true, 540, 960}};
    LevelScene scene;
    if (!bench::AttachHeadlessGl(runtime, state))
        return;
    RenderService& service = runtime.Service<RenderService>();
    // One untimed frame, so that first-frame work such as building the UI geometry stays out of
    // the result.
    service.RenderNow();
    for (auto _ : state)
        service.RenderNow();
    state.counters["draw_calls"] = service.Backend().DrawCalls();
}
BENCHMARK(GlBackendFrame)->Unit(benchmark::kMillisecond);

}  // namespace
