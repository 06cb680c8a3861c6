/*
 * Holds the geometry, material slots and texture that a graphic's rebuild leaves for the canvas to
 * read. Slots must be sized with SetMaterialCount before SetMaterial fills them, since an index
 * outside the list throws.
 */
#include "engine/ui/CanvasRenderer.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/core/TypeRegistry.h"
#include "engine/ui/VertexHelper.h"

namespace engine {

ENGINE_REGISTER_TYPE(CanvasRenderer);

// A negative count is treated as 0, and shrinking drops the materials in the slots cut off.
void CanvasRenderer::SetMaterialCount(int count) {
    _materials.resize(static_cast<size_t>(std::max(count, 0)));
}

void CanvasRenderer::SetMaterial(Ref<Material> material, int index) {
    if (index < 0 || index >= MaterialCount()) {
        throw std::out_of_range("Material slot " + std::to_string(index) + " of the canvas renderer on " +
                                Owner().Name() + " is past its " + std::to_string(MaterialCount()) +
                                " slots");
    }
    _materials[static_cast<size_t>(index)] = std::move(material);
}

Ref<Material> CanvasRenderer::GetMaterial(int index) const {
    if (index < 0 || index >= MaterialCount()) {
        throw std::out_of_range("Material slot " + std::to_string(index) + " of the canvas renderer on " +
                                Owner().Name() + " is past its " + std::to_string(MaterialCount()) +
                                " slots");
    }
    return _materials[static_cast<size_t>(index)];
}

// The helper is left unchanged, so it can be filled again without touching this geometry.
void CanvasRenderer::SetMesh(const VertexHelper& helper) {
    _vertices = helper.Vertices();
    _indices = helper.Indices();
}

// Materials and texture stay; the empty index list alone makes the canvas skip this renderer.
void CanvasRenderer::Clear() {
    _vertices.clear();
    _indices.clear();
}

}  // namespace engine
