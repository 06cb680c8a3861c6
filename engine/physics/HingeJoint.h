#pragma once
// engine::HingeJoint: ties its object's rigid body to a connected body (or to the world) so that
// it turns only about one axis through the anchor. Anchor and axis are in the body's local space.
// With AutoConfigureConnectedAnchor (the default) the connected anchor is the anchor's point in
// the connected body's local space, computed at once whenever the connected body or the anchor is
// set; without a connected body it is that point in world space. Changes take effect from the next
// physics step; removing the component removes the constraint at once.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

namespace detail {
struct JointEntry;
class PhysicsWorldImpl;
}  // namespace detail

class RigidBody;

class HingeJoint : public Component {
public:
    ENGINE_OBJECT_TYPE(HingeJoint)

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

private:
    friend class detail::PhysicsWorldImpl;
    void Changed();

    Vector3 _axis = Vector3::Right();
    Vector3 _anchor;
    Ref<RigidBody> _connectedBody;
    Vector3 _connectedAnchor;
    bool _autoConfigureConnectedAnchor = true;
    detail::JointEntry* _entry = nullptr;
};

}  // namespace engine
