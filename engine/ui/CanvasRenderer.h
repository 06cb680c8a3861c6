#pragma once
// engine::CanvasRenderer: a UI element's draw state on its canvas: the geometry its graphic last
// generated, the material slots and the texture. Graphics fill it in their rebuild; the canvas
// draws slot 0 with the texture (in place of the material's _MainTex).

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeName.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "engine/render/UIVertex.h"

namespace engine {

class VertexHelper;

class CanvasRenderer : public Component {
public:
    ENGINE_OBJECT_TYPE(CanvasRenderer)

    int MaterialCount() const { return static_cast<int>(_materials.size()); }
    /// Resizes the slot list; new slots are none.
    void SetMaterialCount(int count);
    /// Slot `index`; throws std::out_of_range past MaterialCount().
    void SetMaterial(Ref<Material> material, int index);
    Ref<Material> GetMaterial(int index = 0) const;

    void SetTexture(Ref<engine::Texture> texture) { _texture = std::move(texture); }
    Ref<engine::Texture> GetTexture() const { return _texture; }

    /// Takes the helper's geometry.
    void SetMesh(const VertexHelper& helper);
    void Clear();
    const std::vector<UIVertex>& Vertices() const { return _vertices; }
    const std::vector<uint32_t>& Indices() const { return _indices; }

private:
    std::vector<Ref<Material>> _materials;
    Ref<engine::Texture> _texture;
    std::vector<UIVertex> _vertices;
    std::vector<uint32_t> _indices;
};

}  // namespace engine
