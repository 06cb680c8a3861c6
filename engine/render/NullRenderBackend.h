#pragma once
// A backend that draws nothing and records what each frame would have drawn, for tests and
// benchmarks: per renderer the mesh, the material and the values of the properties its shader
// reads (properties the shader does not declare are not visible and so not recorded), and per UI
// graphic its placed vertices, material and texture.

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/MaterialProperty.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/UIVertex.h"

namespace engine {

class Component;
class Material;
class Mesh;
class Renderer;
class Texture;

struct RecordedMeshDraw {
    Ref<engine::Renderer> Owner;
    Ref<engine::Mesh> DrawnMesh;
    Ref<engine::Material> DrawnMaterial;
    /// The shader's declared properties with the values they would be drawn with.
    std::vector<MaterialProperty> Properties;
    Matrix4x4 Model;
    /// The material's Version() that Properties were resolved from.
    unsigned MaterialVersion = 0;

    /// The recorded value of a colour property; throws std::out_of_range when not recorded.
    Color GetColor(std::string_view name) const;
    bool HasProperty(std::string_view name) const;
};

struct RecordedOverlayDraw {
    Ref<Component> Owner;
    /// Vertices placed on screen (positions in screen pixels).
    std::vector<UIVertex> Vertices;
    std::vector<uint32_t> Indices;
    Ref<engine::Material> DrawnMaterial;
    Ref<Texture> MainTexture;
};

struct RecordedFrame {
    int Width = 0, Height = 0;
    bool HasCamera = false;
    Color ClearColor;
    std::vector<RecordedMeshDraw> Meshes;
    std::vector<RecordedOverlayDraw> Overlay;

    /// The draws of one renderer, in frame order.
    std::vector<const RecordedMeshDraw*> DrawsOf(const Renderer& renderer) const;
};

class NullRenderBackend final : public RenderBackend {
public:
    std::string_view Name() const override { return "null"; }
    void Render(const RenderFrame& frame) override;
    int DrawCalls() const override { return _drawCalls; }

    const RecordedFrame& LastFrame() const { return _last; }
    int FramesRendered() const { return _frames; }

private:
    void RecordMeshes(const RenderFrame& frame);
    /// Brings the recorded properties of every run whose material's version moved up to date.
    void RefreshMaterials(const RenderFrame& frame);

    // Consecutive recorded draws of one material (the list is sorted by material, so a run per
    // material): a change of any material visits the runs, not every draw.
    struct MaterialRun {
        const Material* DrawnMaterial;
        uint32_t First, Count;
        unsigned Version;
    };

    RecordedFrame _last;
    // The stamps the recorded mesh draws were taken at (RenderFrame, DrawStampsInternal.h).
    unsigned _meshListVersion = 0, _modelsVersion = 0, _materialsChanged = 0;
    // Records of draws beyond the current frame's count, kept with their storage for a frame
    // with more draws (so a varying draw count allocates nothing once it has peaked).
    std::vector<RecordedMeshDraw> _spareMeshes;
    std::vector<RecordedOverlayDraw> _spareOverlay;
    std::vector<MaterialRun> _materialRuns;
    int _frames = 0;
    int _drawCalls = 0;
};

}  // namespace engine
