#pragma once
// engine::MeshFilter: names the mesh that the MeshRenderer on the same object draws.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeName.h"
#include "engine/render/Mesh.h"

namespace engine {

class MeshFilter : public Component {
public:
    ENGINE_OBJECT_TYPE(MeshFilter)

    Ref<Mesh> SharedMesh;

    void VisitFields(FieldVisitor& visitor) override {
        Component::VisitFields(visitor);
        visitor("SharedMesh", SharedMesh);
    }
};

}  // namespace engine
