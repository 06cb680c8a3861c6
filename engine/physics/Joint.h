#pragma once
// engine::Joint: ties its object's rigid body to a connected body (or to the world). Anchor and
// axis are in the body's local space. With AutoConfigureConnectedAnchor (the default) the
// connected anchor is the anchor's point in the connected body's local space, computed at once
// whenever the connected body or the anchor is set; without a connected body it is that point in
// world space. Changes take effect from the next physics step; removing the component removes the
// constraint at once. The constraint is built from the bodies' placements at that step, so a
// joint between two kinematic limbs holds them as they stand when they turn dynamic.
//
// HingeJoint turns only about the axis; ConeTwistJoint swings its axis inside a cone and twists
// about it within limits (a shoulder, a hip, a neck).

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

namespace detail {
struct JointEntry;
class PhysicsWorldImpl;
}  // namespace detail

class RigidBody;

class Joint : public Component {
public:
    Vector3 Axis() const { return _axis; }
    void SetAxis(Vector3 axis);
    Vector3 Anchor() const { return _anchor; }
    void SetAnchor(Vector3 anchor);
    Ref<RigidBody> ConnectedBody() const { return _connectedBody; }
    void SetConnectedBody(Ref<RigidBody> body);
    Vector3 ConnectedAnchor() const { return _connectedAnchor; }
    void SetConnectedAnchor(Vector3 anchor);
    bool AutoConfigureConnectedAnchor() const { return _autoConfigureConnectedAnchor; }
    void SetAutoConfigureConnectedAnchor(bool on);

    void VisitFields(FieldVisitor& v) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    /// Marks the constraint for a rebuild at the next step (after a change of its settings).
    void Changed();

private:
    friend class detail::PhysicsWorldImpl;

    Vector3 _axis = Vector3::Right();
    Vector3 _anchor;
    Ref<RigidBody> _connectedBody;
    Vector3 _connectedAnchor;
    bool _autoConfigureConnectedAnchor = true;
    detail::JointEntry* _entry = nullptr;
};

class HingeJoint : public Joint {
public:
    ENGINE_OBJECT_TYPE(HingeJoint)
};

class ConeTwistJoint : public Joint {
public:
    ENGINE_OBJECT_TYPE(ConeTwistJoint)

    /// Half angles of the swing cone, degrees: about the local Z axis and the local Y axis of the
    /// joint frame (whose X axis is Axis).
    float SwingLimit1() const { return _swingLimit1; }
    float SwingLimit2() const { return _swingLimit2; }
    void SetSwingLimits(float degrees1, float degrees2);
    /// Half range of the twist about Axis, degrees.
    float TwistLimit() const { return _twistLimit; }
    void SetTwistLimit(float degrees);

    void VisitFields(FieldVisitor& v) override;

private:
    float _swingLimit1 = 45.0f;
    float _swingLimit2 = 45.0f;
    float _twistLimit = 20.0f;
};

}  // namespace engine
