#pragma once
// engine::MeshFilter: names the mesh that the MeshRenderer on the same object draws.
//
// The mesh is behind a setter, not a plain setting: the render service keeps each renderer's draws
// from frame to frame, so a change must tell the renderers on this object (as adding or removing
// the filter does).

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeName.h"
#include "engine/render/Mesh.h"

namespace engine {

class MeshFilter : public Component {
public:
    ENGINE_OBJECT_TYPE(MeshFilter)

    const Ref<Mesh>& SharedMesh() const { return _sharedMesh; }
    void SetSharedMesh(Ref<Mesh> mesh);

    void VisitFields(FieldVisitor& visitor) override;

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    /// Has the renderers on this object list their draws again.
    void MarkRenderersStale() const;

    Ref<Mesh> _sharedMesh;
};

}  // namespace engine
