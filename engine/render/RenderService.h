#pragma once
// engine::RenderService: the render module's runtime service. In the render phase of every frame
// it lists what to draw (every active renderer through the main camera, then the overlay layers
// in order) and hands that frame to its backend. The default backend is NullRenderBackend, which
// only records; attach a GlRenderBackend (GlRenderBackend.h) to draw pixels.
//
// Materials are batched: the frame's mesh draws are sorted by shader, material and mesh (blended
// shaders after every opaque one), so each material's state is set once and runs of one mesh are
// drawn instanced. Draws that tie keep their order from frame to frame; new ones go after those
// they tie with.
//
// The draw list is kept from frame to frame (docs/architecture.md, "Cached state and what marks it
// stale"): a frame updates only the draws of renderers that were listed, unlisted or marked stale
// (Renderer::MarkDrawsStale) or whose transform moved (the service watches them), and sorts only
// what was added. Destroying a material, mesh or shader, or replacing a material's shader, lists
// every draw again.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/RuntimeService.h"
#include "engine/core/Transform.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderFrame.h"

namespace engine {

class OverlayLayer;
class Renderer;

class RenderService : public RuntimeService, private TransformWatcher {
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
    /// Lists the draws of a listed renderer again before the next frame (Renderer::MarkDrawsStale).
    void MarkStale(Renderer& renderer);
    void AddOverlayLayer(OverlayLayer& layer);
    void RemoveOverlayLayer(OverlayLayer& layer);
    /// Whether this service exists; overlay layers keep it to unregister safely.
    const std::shared_ptr<bool>& AliveToken() const { return _alive; }

private:
    static constexpr uint32_t NoDraw = UINT32_MAX;
    static constexpr uint32_t Unlisted = UINT32_MAX;  // DrawInfo::Slot of a draw to drop

    // Kept beside each draw of _frame.Meshes (same index).
    struct DrawInfo {
        uint64_t ShaderKey = 0;  // the blend flag above the shader's serial: the first sort ranks
        uint32_t Slot = 0;       // the owner's place in _renderers, or Unlisted
        uint32_t Next = NoDraw;  // the owner's next draw
    };

    void OnTransformMoved(void* record) override;
    void BuildFrame();
    void UpdateDraws();
    /// Empties the draw list and forgets every pending touch.
    void ClearDrawList();
    void ListAllDraws();
    /// Notes that `renderer` needs work before the next frame: its draws listed again when
    /// `stale`, else its new world matrix copied.
    void Touch(Renderer& renderer, bool stale);
    void Untouch(Renderer& renderer);
    void DropDraws(uint32_t slot);
    void ListDraws(Renderer& renderer, uint32_t slot);
    /// Drops the unlisted draws and merges the new ones in, in order.
    void MergeDraws();
    bool DrawBefore(const MeshDraw& a, const DrawInfo& ai, const MeshDraw& b, const DrawInfo& bi) const;

    std::unique_ptr<RenderBackend> _backend;
    RenderFrame _frame;
    // The listed renderers by slot (Renderer::_serviceSlot), and the index of each one's first
    // draw in _frame.Meshes.
    std::vector<Renderer*> _renderers;
    std::vector<uint32_t> _firstDraw;
    std::vector<DrawInfo> _drawInfo;
    // Renderers with work to do before the next frame.
    std::vector<Renderer*> _touched;
    // Draws listed this frame, not yet merged; scratch for merging and sorting them.
    std::vector<MeshDraw> _newDraws;
    std::vector<DrawInfo> _newInfo;
    std::vector<uint32_t> _newOrder;
    std::vector<MeshDraw> _mergedDraws;
    std::vector<DrawInfo> _mergedInfo;
    size_t _droppedDraws = 0;
    // Set while the list is empty for want of a camera, or is known stale throughout.
    bool _listAll = true;
    unsigned _assetsReleasedSeen = 0, _shadersSwappedSeen = 0;
    std::vector<OverlayLayer*> _overlays;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace engine
