#pragma once
// The arcade sample's ragdoll button target: Fall() (bindable, for a button's OnClick) hands the
// character's limbs to physics and pushes each of them by _push (an impulse). A missing
// controller faults the call with engine::MissingReferenceError.

#include "MyAssets/RagdollController.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

class RagdollSwitch : public engine::Component {
public:
    ENGINE_OBJECT_TYPE(RagdollSwitch)

    void Fall();

    void VisitFields(engine::FieldVisitor& v) override;

private:
    engine::Ref<RagdollController> _ragdoll;
    engine::Vector3 _push{0, 3, 0};
};
