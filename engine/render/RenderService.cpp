/*
 * Keeps a sorted list of mesh draws between frames and hands it, with camera, light and overlay
 * data, to a backend. Renderers enter through List and leave through Unlist; changes in between
 * only queue them as touched. RenderNow calls BuildFrame, where UpdateDraws works that queue off:
 * moved renderers get their matrices overwritten in place, stale ones have their draws dropped and
 * listed anew, and MergeDraws folds the result into the order. The frame's meshes and the draw
 * infos share one index, so they have to change together.
 */
#include "engine/render/RenderService.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/Camera.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/DrawStampsInternal.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/NullRenderBackend.h"
#include "engine/render/OverlayLayer.h"
#include "engine/render/PngFile.h"
#include "engine/render/Renderer.h"

namespace engine {

RenderService::RenderService() : _backend(std::make_unique<NullRenderBackend>()) {
    _frame.MeshListVersion = _frame.ModelsVersion = 1;
}

// Renderers may outlive the service. Clearing the shared token, their back pointers and their
// touch notes leaves a later disable or destructor with nothing to unlist.
RenderService::~RenderService() {
    *_alive = false;
    for (Renderer* r : _renderers) {
        r->GetTransform().Unwatch(*this, r);
        r->_service = nullptr;
        r->_touchedSlot = UINT32_MAX;
        r->_drawsStale = false;
    }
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
    renderer._serviceSlot = static_cast<uint32_t>(_renderers.size());
    _renderers.push_back(&renderer);
    _firstDraw.push_back(NoDraw);
    renderer.GetTransform().Watch(*this, &renderer);
    Touch(renderer, true);
}

// Fills the gap with the last renderer instead of shifting the rest. With slots 0, 1 and 2 taken,
// unlisting 0 moves the renderer of slot 2 to 0 and relabels its draws. The draws of the leaving
// renderer are only marked here and go at the next merge or clearing.
void RenderService::Unlist(Renderer& renderer) {
    if (renderer._service != this)
        return;
    Untouch(renderer);
    renderer.GetTransform().Unwatch(*this, &renderer);
    const uint32_t slot = renderer._serviceSlot;
    // Has to come before the move below, which overwrites this slot's first draw.
    DropDraws(slot);
    // The last renderer takes the freed slot, and its draws follow it.
    const auto last = static_cast<uint32_t>(_renderers.size() - 1);
    if (slot != last) {
        Renderer* moved = _renderers[last];
        _renderers[slot] = moved;
        moved->_serviceSlot = slot;
        _firstDraw[slot] = _firstDraw[last];
        for (uint32_t d = _firstDraw[slot]; d != NoDraw; d = _drawInfo[d].Next)
            _drawInfo[d].Slot = slot;
    }
    _renderers.pop_back();
    _firstDraw.pop_back();
    renderer._service = nullptr;
    renderer._serviceAlive.reset();
}

void RenderService::MarkStale(Renderer& renderer) {
    if (renderer._service == this)
        Touch(renderer, true);
}

void RenderService::OnTransformMoved(void* record) {
    Touch(*static_cast<Renderer*>(record), false);
}

// Queues a renderer once, however often it moves or changes before the next frame. The stale flag
// is only ever raised here, so a move after a material change can't reduce the work to a matrix
// copy.
void RenderService::Touch(Renderer& renderer, bool stale) {
    if (_listAll)
        return;  // every draw is listed afresh anyway
    renderer._drawsStale |= stale;
    if (renderer._touchedSlot == UINT32_MAX) {
        renderer._touchedSlot = static_cast<uint32_t>(_touched.size());
        _touched.push_back(&renderer);
    }
}

// Swaps the last queued renderer into the gap. When the renderer is itself the last, the swap
// writes its own slot back, which is why the slot is reset only afterwards.
void RenderService::Untouch(Renderer& renderer) {
    if (renderer._touchedSlot != UINT32_MAX) {
        Renderer* last = _touched.back();
        _touched[renderer._touchedSlot] = last;
        last->_touchedSlot = renderer._touchedSlot;
        _touched.pop_back();
    }
    renderer._touchedSlot = UINT32_MAX;
    renderer._drawsStale = false;
}

// Marks the draws but leaves them in place, so the indices of other renderers' draws stay valid
// until MergeDraws. Emptying the chain keeps a second call from counting them twice.
void RenderService::DropDraws(uint32_t slot) {
    for (uint32_t d = _firstDraw[slot]; d != NoDraw; d = _drawInfo[d].Next) {
        _drawInfo[d].Slot = Unlisted;
        ++_droppedDraws;
    }
    _firstDraw[slot] = NoDraw;
}

// Adds one pending draw for each material that has a shader. They reach the frame only through
// MergeDraws, which also sets the Next links left at NoDraw here.
void RenderService::ListDraws(Renderer& renderer, uint32_t slot) {
    // Read even when nothing is drawn: the watch tells again only after a read.
    const Matrix4x4 model = renderer.GetTransform().LocalToWorldMatrix();
    const Mesh* mesh = renderer.DrawnMesh();
    if (!mesh)
        return;
    for (const Ref<Material>& material : renderer.SharedMaterials()) {
        const Material* m = material.TryGet();
        const Shader* shader = m ? m->GetShader().TryGet() : nullptr;
        if (!shader)
            continue;
        const uint64_t blend = shader->Definition().AlphaBlend ? 1 : 0;
        _newDraws.push_back({mesh, m, &renderer, model});
        // The blend flag takes the top bit and so outweighs the serial: an opaque shader with
        // serial 9 gets key 9, a blended one with serial 4 gets 2^63 + 4 and sorts later.
        _newInfo.push_back({(blend << 63) | shader->DrawSerial(), slot, NoDraw});
    }
}

// False both ways round means a tie. The serials are read through the pointers, so draws of
// destroyed assets must be gone before this runs; UpdateDraws sees to that by listing everything
// again.
bool RenderService::DrawBefore(const MeshDraw& a, const DrawInfo& ai, const MeshDraw& b,
                               const DrawInfo& bi) const {
    // Blended draws (shadows) come after every opaque one, so they blend over what lies behind.
    if (ai.ShaderKey != bi.ShaderKey)
        return ai.ShaderKey < bi.ShaderKey;
    if (a.DrawnMaterial != b.DrawnMaterial)
        return a.DrawnMaterial->DrawSerial() < b.DrawnMaterial->DrawSerial();
    return a.DrawnMesh->DrawSerial() < b.DrawnMesh->DrawSerial();
}

void RenderService::MergeDraws() {
    _newOrder.resize(_newDraws.size());
    for (uint32_t i = 0; i < _newOrder.size(); ++i)
        _newOrder[i] = i;
    std::sort(_newOrder.begin(), _newOrder.end(), [this](uint32_t a, uint32_t b) {
        if (DrawBefore(_newDraws[a], _newInfo[a], _newDraws[b], _newInfo[b]))
            return true;
        if (DrawBefore(_newDraws[b], _newInfo[b], _newDraws[a], _newInfo[a]))
            return false;
        return a < b;  // ties keep the order they were listed in
    });
    // Kept draws go before new ones they tie with.
    _mergedDraws.clear();
    _mergedInfo.clear();
    const std::vector<MeshDraw>& kept = _frame.Meshes;
    size_t k = 0;
    // Walks both sorted lists once. Kept keys 2, 5 (dropped), 5, 7 and a new 5 give 2, kept 5, new
    // 5, 7.
    for (uint32_t n : _newOrder) {
        for (; k < kept.size(); ++k) {
            if (_drawInfo[k].Slot == Unlisted)
                continue;
            if (DrawBefore(_newDraws[n], _newInfo[n], kept[k], _drawInfo[k]))
                break;
            _mergedDraws.push_back(kept[k]);
            _mergedInfo.push_back(_drawInfo[k]);
        }
        _mergedDraws.push_back(_newDraws[n]);
        _mergedInfo.push_back(_newInfo[n]);
    }
    for (; k < kept.size(); ++k) {
        if (_drawInfo[k].Slot != Unlisted) {
            _mergedDraws.push_back(kept[k]);
            _mergedInfo.push_back(_drawInfo[k]);
        }
    }
    _frame.Meshes.swap(_mergedDraws);
    _drawInfo.swap(_mergedInfo);
    _newDraws.clear();
    _newInfo.clear();
    _droppedDraws = 0;
    // Link each renderer's draws again, first to last.
    std::fill(_firstDraw.begin(), _firstDraw.end(), NoDraw);
    // Going backwards makes each chain start at its lowest index. With owners 1, 0, 1, draw 2
    // becomes slot 1's first, then draw 0 takes that place and points on to 2. An Unlisted slot
    // would index past _firstDraw, so the merge must have removed them all.
    for (size_t d = _drawInfo.size(); d-- > 0;) {
        DrawInfo& info = _drawInfo[d];
        info.Next = _firstDraw[info.Slot];
        _firstDraw[info.Slot] = static_cast<uint32_t>(d);
    }
    ++_frame.MeshListVersion;
    ++_frame.ModelsVersion;
    // The indices in MovedDraws meant the old order, so they are thrown away. Versions start at 1
    // and are only added to, so 0 matches none of them.
    _frame.MovedSince = 0;
    _frame.MovedDraws.clear();
}

void RenderService::ClearDrawList() {
    while (!_touched.empty())
        Untouch(*_touched.back());
    _frame.Meshes.clear();
    _drawInfo.clear();
    std::fill(_firstDraw.begin(), _firstDraw.end(), NoDraw);
    _droppedDraws = 0;
}

void RenderService::ListAllDraws() {
    ClearDrawList();
    _assetsReleasedSeen = detail::DrawStamps::AssetsReleased;
    _shadersSwappedSeen = detail::DrawStamps::ShadersSwapped;
    _listAll = false;
    for (uint32_t slot = 0; slot < _renderers.size(); ++slot)
        ListDraws(*_renderers[slot], slot);
}

void RenderService::UpdateDraws() {
    // A destroyed asset may be named by any draw, and a new shader moves draws in the order.
    if (_assetsReleasedSeen != detail::DrawStamps::AssetsReleased ||
        _shadersSwappedSeen != detail::DrawStamps::ShadersSwapped)
        _listAll = true;
    if (_listAll) {
        ListAllDraws();
        MergeDraws();
        return;
    }
    // MovedDraws lists what changed between MovedSince and ModelsVersion. At version 7, one moved
    // renderer leaves them at 7 and 8; with no change both are 7.
    _frame.MovedSince = _frame.ModelsVersion;
    _frame.MovedDraws.clear();
    bool moved = false;
    for (Renderer* renderer : _touched) {
        const uint32_t slot = renderer->_serviceSlot;
        if (renderer->_drawsStale) {
            DropDraws(slot);
            ListDraws(*renderer, slot);
        } else {
            const Matrix4x4 model = renderer->GetTransform().LocalToWorldMatrix();
            for (uint32_t d = _firstDraw[slot]; d != NoDraw; d = _drawInfo[d].Next) {
                _frame.Meshes[d].Model = model;
                _frame.MovedDraws.push_back(d);
            }
            moved = true;
        }
        // Cleared by hand rather than with Untouch, which would reorder _touched during the loop.
        renderer->_touchedSlot = UINT32_MAX;
        renderer->_drawsStale = false;
    }
    _touched.clear();
    if (_droppedDraws > 0 || !_newDraws.empty()) {
        MergeDraws();
    } else if (moved) {
        ++_frame.ModelsVersion;
    }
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
    _frame.Overlay.clear();

    const Ref<Camera> camera = runtime ? Camera::Main() : Ref<Camera>();
    _frame.HasCamera = static_cast<bool>(camera);
    if (camera) {
        _frame.View = camera->ViewMatrix();
        _frame.Projection = camera->ProjectionMatrix();
        _frame.ClearColor = camera->ClearColor;
        UpdateDraws();
    } else {
        _frame.ClearColor = Color::Black();
        // Runs once when the camera goes; later frames without one find _listAll set and leave the
        // versions alone.
        if (!_listAll) {
            // Nothing is drawn without a camera: drop the list and build it afresh with the next one.
            ClearDrawList();
            _listAll = true;
            ++_frame.MeshListVersion;
            _frame.MovedSince = 0;
            _frame.MovedDraws.clear();
        }
    }

    // Insertion sort: stable like the layers' order needs, and it needs no buffer.
    for (size_t i = 1; i < _overlays.size(); ++i) {
        OverlayLayer* layer = _overlays[i];
        size_t j = i;
        // The strict comparison leaves equal layers in place: orders 5, 1, 5 become 1, 5, 5 with
        // the first 5 still ahead.
        for (; j > 0 && layer->SortingOrder() < _overlays[j - 1]->SortingOrder(); --j)
            _overlays[j] = _overlays[j - 1];
        _overlays[j] = layer;
    }
    for (OverlayLayer* layer : _overlays)
        layer->CollectOverlay(_frame.Overlay, _frame.Width, _frame.Height);
}

}  // namespace engine
