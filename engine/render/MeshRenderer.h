#pragma once
// engine::MeshRenderer: draws the mesh of the MeshFilter on its object with each of its materials.

#include "engine/core/Ref.h"
#include "engine/core/TypeName.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Renderer.h"

namespace engine {

class MeshRenderer : public Renderer {
public:
    ENGINE_OBJECT_TYPE(MeshRenderer)

    const Mesh* DrawnMesh() const override;

private:
    mutable Ref<MeshFilter> _filter;  // looked up again only while absent
};

}  // namespace engine
