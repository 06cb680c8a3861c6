#pragma once
// engine::Renderer: the base of components that draw with materials. It holds the renderer's
// material list.
//
// Instancing: the authored (shared) materials may be shared by many renderers. The first call of
// Materials() or Material() replaces each present entry of the list with a copy that belongs to
// this renderer alone, so changing it never reaches another renderer. SharedMaterials() and
// SharedMaterial() never copy; after instancing they return the instances (the list now holds
// them). Setting the shared materials again starts over: the next Materials() copies the new ones.
// Instances live as long as the renderer.
//
// While active and enabled a renderer is listed with the current runtime's RenderService, which
// draws it each frame. The service keeps the renderer's draws from frame to frame: it watches the
// renderer's transform, and the setters here and on MeshFilter tell it when the mesh or the
// material list changed (MarkDrawsStale).

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeName.h"
#include "engine/render/Material.h"

namespace engine {

class Mesh;
class RenderService;

class Renderer : public Component {
public:
    ~Renderer() override;

    const std::vector<Ref<engine::Material>>& SharedMaterials() const { return _materials; }
    void SetSharedMaterials(std::vector<Ref<engine::Material>> materials);
    /// Element 0 of the list, or none when the list is empty.
    Ref<engine::Material> SharedMaterial() const;
    /// Makes `material` the only entry.
    void SetSharedMaterial(Ref<engine::Material> material);

    /// The renderer's own material instances (copies made on the first call).
    const std::vector<Ref<engine::Material>>& Materials();
    /// Element 0 of Materials(), or none when the list is empty.
    Ref<engine::Material> Material();

    /// The mesh this renderer draws, or nullptr to draw nothing. The render service reads it when
    /// the renderer is listed and after MarkDrawsStale, not every frame.
    virtual const Mesh* DrawnMesh() const = 0;
    /// Tells the render service that the mesh or the materials drawn changed, so it lists this
    /// renderer's draws again before the next frame. Setters that change them call it.
    void MarkDrawsStale();

    void VisitFields(FieldVisitor& visitor) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class RenderService;

    std::vector<Ref<engine::Material>> _materials;
    std::vector<std::unique_ptr<engine::Material>> _instances;
    bool _instanced = false;
    // Where this renderer is listed; the token tells whether that service still exists.
    RenderService* _service = nullptr;
    std::shared_ptr<bool> _serviceAlive;
    uint32_t _serviceSlot = 0;
    // The service's note that this renderer needs work before the next frame: its place in the
    // service's list of touched renderers, and whether to list its draws again (else only to copy
    // its transform's new world matrix).
    uint32_t _touchedSlot = UINT32_MAX;
    bool _drawsStale = false;
};

}  // namespace engine
