#pragma once
// engine::kit::VirtualCamera: a virtual-camera rig's lens settings on a scene object. The rig that
// drives an engine camera from them is outside this kit; game code reads and adjusts the lens.

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace engine::kit {

struct Lens {
    bool Orthographic = false;
    float OrthographicSize = 5.0f;  // half the view height, in world units
    float FieldOfView = 60.0f;      // vertical, degrees
};

class VirtualCamera : public Component {
public:
    ENGINE_OBJECT_TYPE(VirtualCamera)

    kit::Lens Lens;

    void VisitFields(FieldVisitor& v) override;
};

}  // namespace engine::kit

/// A lens is stored as an object of its three fields.
template <>
struct engine::FieldCodec<engine::kit::Lens> {
    static FieldValue Save(const kit::Lens& lens);
    static void Load(const FieldValue& in, kit::Lens& lens);
};
