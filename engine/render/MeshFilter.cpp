#include "engine/render/MeshFilter.h"

#include "engine/core/SceneObject.h"
#include "engine/render/Renderer.h"

namespace engine {

void MeshFilter::SetSharedMesh(Ref<Mesh> mesh) {
    _sharedMesh = std::move(mesh);
    MarkRenderersStale();
}

void MeshFilter::VisitFields(FieldVisitor& visitor) {
    Component::VisitFields(visitor);
    visitor("SharedMesh", _sharedMesh);
    if (visitor.IsLoading())
        MarkRenderersStale();
}

void MeshFilter::OnCreate() {
    MarkRenderersStale();  // a renderer listed before this filter was added draws its mesh now
}

void MeshFilter::OnDestroy() {
    MarkRenderersStale();
}

void MeshFilter::MarkRenderersStale() const {
    if (!IsAttached())
        return;  // not on an object yet: no renderer can have listed this mesh
    for (const auto& component : Owner().Components()) {
        if (auto* renderer = dynamic_cast<Renderer*>(component.get()))
            renderer->MarkDrawsStale();
    }
}

}  // namespace engine
