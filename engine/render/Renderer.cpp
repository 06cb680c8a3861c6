/*
 * Keeps a renderer's material list and its listing with the render service in step. Enabling lists
 * it, disabling or destruction unlists it, and changes to the materials go through MarkDrawsStale,
 * which does nothing unless the renderer is listed with a living service.
 */
#include "engine/render/Renderer.h"

#include "engine/core/Runtime.h"
#include "engine/render/Material.h"
#include "engine/render/RenderService.h"

namespace engine {

// Unlist clears _service, so a renderer that was disabled first isn't unlisted twice.
Renderer::~Renderer() {
    if (_service && _serviceAlive && *_serviceAlive)
        _service->Unlist(*this);
}

void Renderer::SetSharedMaterials(std::vector<Ref<engine::Material>> materials) {
    _materials = std::move(materials);
    _instanced = false;
    MarkDrawsStale();
}

Ref<Material> Renderer::SharedMaterial() const {
    return _materials.empty() ? Ref<engine::Material>() : _materials[0];
}

void Renderer::SetSharedMaterial(Ref<engine::Material> material) {
    SetSharedMaterials({std::move(material)});
}

const std::vector<Ref<Material>>& Renderer::Materials() {
    if (!_instanced) {
        for (Ref<engine::Material>& slot : _materials) {
            if (!slot)
                continue;
            // The copy is owned by _instances and the list entry only refers to it. Draws already
            // listed still point at the shared material, hence the stale mark.
            _instances.push_back(slot->CreateInstance());
            slot = Ref<engine::Material>(_instances.back().get());
            MarkDrawsStale();
        }
        _instanced = true;
    }
    return _materials;
}

Ref<Material> Renderer::Material() {
    const auto& materials = Materials();
    return materials.empty() ? Ref<engine::Material>() : materials[0];
}

void Renderer::VisitFields(FieldVisitor& visitor) {
    Component::VisitFields(visitor);
    visitor("Materials", _materials);
    // Loading may have replaced the list, so the next Materials() has to copy again.
    if (visitor.IsLoading()) {
        _instanced = false;
        MarkDrawsStale();
    }
}

void Renderer::MarkDrawsStale() {
    if (_service && _serviceAlive && *_serviceAlive)
        _service->MarkStale(*this);
}

void Renderer::OnEnable() {
    if (Runtime* runtime = Runtime::TryCurrent())
        runtime->Service<RenderService>().List(*this);
}

void Renderer::OnDisable() {
    if (_service && _serviceAlive && *_serviceAlive)
        _service->Unlist(*this);
}

}  // namespace engine
