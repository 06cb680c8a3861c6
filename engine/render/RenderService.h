#pragma once
// engine::RenderService: the render module's runtime service. In the render phase of every frame
// it lists what to draw (every active renderer through the main camera, then the overlay layers
// in order) and hands that frame to its backend. The default backend is NullRenderBackend, which
// only records; attach a GlRenderBackend (GlRenderBackend.h) to draw pixels.
//
// Materials are batched: the frame's mesh draws are sorted by shader, material and mesh, so each
// material's state is set once and runs of one mesh are drawn instanced.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/RuntimeService.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderFrame.h"

namespace engine {

class OverlayLayer;
class Renderer;

class RenderService : public RuntimeService {
public:
    RenderService();
    ~RenderService() override;

    void Tick(FramePhase phase, float deltaTime) override;

    /// Replaces the backend (never null: pass nullptr to go back to a NullRenderBackend).
    void SetBackend(std::unique_ptr<RenderBackend> backend);
    RenderBackend& Backend() { return *_backend; }
    /// The backend as T, or nullptr when it is another kind.
    template <class T>
    T* BackendAs() {
        return dynamic_cast<T*>(_backend.get());
    }

    /// Builds and renders a frame now, outside the frame loop (for example before a screenshot).
    void RenderNow();
    /// Writes the last rendered frame to a PNG file. Throws std::runtime_error naming the file when
    /// the backend has no pixels (the null backend) or the file cannot be written.
    void SaveScreenshot(const std::string& path);

    /// The frame handed to the backend most recently (its pointers are stale once it returns).
    const RenderFrame& LastFrame() const { return _frame; }
    int RendererCount() const { return static_cast<int>(_renderers.size()); }

    /// Lighting of the 3D scene: one directional light plus ambient.
    void SetLight(Vector3 towardsLight, Color color, Color ambient);

    // Called by renderers and overlay layers as they become enabled and disabled.
    void List(Renderer& renderer);
    void Unlist(Renderer& renderer);
    void AddOverlayLayer(OverlayLayer& layer);
    void RemoveOverlayLayer(OverlayLayer& layer);
    /// Whether this service exists; overlay layers keep it to unregister safely.
    const std::shared_ptr<bool>& AliveToken() const { return _alive; }

private:
    void ReorderRenderers();
    void BuildFrame();

    std::unique_ptr<RenderBackend> _backend;
    // Kept in the order of the last frame's sorted draws, so that a frame like the last one
    // needs no sort.
    std::vector<Renderer*> _renderers;
    std::vector<Renderer*> _reordered;  // scratch for re-ordering _renderers
    unsigned _sortPass = 0;
    std::vector<OverlayLayer*> _overlays;
    RenderFrame _frame;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace engine
