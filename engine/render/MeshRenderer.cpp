/*
 * Registers both component types and finds the mesh to draw through a cached MeshFilter, null
 * without a filter.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/TypeRegistry.h"

namespace engine {

ENGINE_REGISTER_TYPE(MeshRenderer);
ENGINE_REGISTER_TYPE(MeshFilter);

const Mesh* MeshRenderer::DrawnMesh() const {
    if (!_filter)
        _filter = GetComponent<MeshFilter>();
    return _filter ? _filter->SharedMesh().TryGet() : nullptr;
}

}  // namespace engine
