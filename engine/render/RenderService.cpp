#include "engine/render/RenderService.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/Camera.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/OverlayLayer.h"
#include "engine/render/PngFile.h"
#include "engine/render/Renderer.h"

namespace engine {

RenderService::RenderService() : _backend(std::make_unique<NullRenderBackend>()) {}

RenderService::~RenderService() {
    *_alive = false;
    for (Renderer* r : _renderers)
        r->_service = nullptr;
}

void RenderService::Tick(FramePhase phase, float deltaTime) {
    (void)deltaTime;
    if (phase == FramePhase::Render)
        RenderNow();
}

void RenderService::SetBackend(std::unique_ptr<RenderBackend> backend) {
    _backend = backend ? std::move(backend) : std::make_unique<NullRenderBackend>();
}

void RenderService::RenderNow() {
    BuildFrame();
    _backend->Render(_frame);
}

void RenderService::SaveScreenshot(const std::string& path) {
    // Room for the encoder's filter bytes up front, so the screen's pixels are held once.
    std::vector<uint8_t> pixels;
    pixels.reserve(PngEncodingBytes(_frame.Width, _frame.Height));
    int width = 0, height = 0;
    if (!_backend->ReadPixels(pixels, width, height)) {
        throw std::runtime_error("Cannot save screenshot '" + path + "': the " +
                                 std::string(_backend->Name()) + " render backend draws no pixels");
    }
    SavePng(path, width, height, std::move(pixels));
}

void RenderService::SetLight(Vector3 towardsLight, Color color, Color ambient) {
    _frame.LightDirection = towardsLight;
    _frame.LightColor = color;
    _frame.AmbientColor = ambient;
}

void RenderService::List(Renderer& renderer) {
    if (renderer._service == this)
        return;
    renderer._service = this;
    renderer._serviceAlive = _alive;
    renderer._serviceSlot = _renderers.size();
    _renderers.push_back(&renderer);
}

void RenderService::Unlist(Renderer& renderer) {
    if (renderer._service != this)
        return;
    const size_t slot = renderer._serviceSlot;
    _renderers[slot] = _renderers.back();
    _renderers[slot]->_serviceSlot = slot;
    _renderers.pop_back();
    renderer._service = nullptr;
    renderer._serviceAlive.reset();
}

void RenderService::ReorderRenderers() {
    // Renderers in the order of their first sorted draw, then those that drew nothing.
    ++_sortPass;
    _reordered.clear();
    for (const MeshDraw& draw : _frame.Meshes) {
        auto* renderer = const_cast<Renderer*>(draw.Owner);
        if (renderer->_sortPass != _sortPass) {
            renderer->_sortPass = _sortPass;
            _reordered.push_back(renderer);
        }
    }
    for (Renderer* renderer : _renderers) {
        if (renderer->_sortPass != _sortPass)
            _reordered.push_back(renderer);
    }
    _renderers.swap(_reordered);
    for (size_t i = 0; i < _renderers.size(); ++i)
        _renderers[i]->_serviceSlot = i;
}

void RenderService::AddOverlayLayer(OverlayLayer& layer) {
    if (std::find(_overlays.begin(), _overlays.end(), &layer) == _overlays.end())
        _overlays.push_back(&layer);
}

void RenderService::RemoveOverlayLayer(OverlayLayer& layer) {
    std::erase(_overlays, &layer);
}

void RenderService::BuildFrame() {
    Runtime* runtime = Runtime::TryCurrent();
    _frame.Width = runtime ? runtime->ScreenWidth() : 0;
    _frame.Height = runtime ? runtime->ScreenHeight() : 0;
    _frame.Meshes.clear();
    _frame.Overlay.clear();

    const Ref<Camera> camera = runtime ? Camera::Main() : Ref<Camera>();
    _frame.HasCamera = static_cast<bool>(camera);
    if (camera) {
        _frame.View = camera->ViewMatrix();
        _frame.Projection = camera->ProjectionMatrix();
        _frame.ClearColor = camera->ClearColor;
        // Listed renderers are the active and enabled ones (they list themselves on enable).
        for (Renderer* renderer : _renderers) {
            const Mesh* mesh = renderer->DrawnMesh();
            if (!mesh)
                continue;
            const Matrix4x4 model = renderer->GetTransform().LocalToWorldMatrix();
            for (const Ref<Material>& material : renderer->SharedMaterials()) {
                const Material* m = material.TryGet();
                if (m && m->GetShader())
                    _frame.Meshes.push_back({mesh, m, renderer, model});
            }
        }
        // Blended draws (shadows) come after every opaque one, so they blend over what lies behind.
        auto before = [](const MeshDraw& a, const MeshDraw& b) {
            const Shader* sa = a.DrawnMaterial->GetShader().Raw();
            const Shader* sb = b.DrawnMaterial->GetShader().Raw();
            const bool blendA = sa->Definition().AlphaBlend, blendB = sb->Definition().AlphaBlend;
            if (blendA != blendB)
                return blendB;
            if (sa != sb)
                return std::less<>()(sa, sb);
            if (a.DrawnMaterial != b.DrawnMaterial)
                return std::less<>()(a.DrawnMaterial, b.DrawnMaterial);
            return std::less<>()(a.DrawnMesh, b.DrawnMesh);
        };
        if (!std::is_sorted(_frame.Meshes.begin(), _frame.Meshes.end(), before)) {
            std::sort(_frame.Meshes.begin(), _frame.Meshes.end(), before);
            ReorderRenderers();
        }
    } else {
        _frame.ClearColor = Color::Black();
    }

    // Insertion sort: stable like the layers' order needs, and it needs no buffer.
    for (size_t i = 1; i < _overlays.size(); ++i) {
        OverlayLayer* layer = _overlays[i];
        size_t j = i;
        for (; j > 0 && layer->SortingOrder() < _overlays[j - 1]->SortingOrder(); --j)
            _overlays[j] = _overlays[j - 1];
        _overlays[j] = layer;
    }
    for (OverlayLayer* layer : _overlays)
        layer->CollectOverlay(_frame.Overlay, _frame.Width, _frame.Height);
}

}  // namespace engine
