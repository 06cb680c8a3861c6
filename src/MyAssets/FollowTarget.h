#pragma once
// Makes its object trail `player`: a follow point creeps toward the player at `speed` while it is
// farther than `followDistance`, and the object glides after that point (smooth-damp, 0.15 s)
// while turned toward the player about the vertical axis, from its rotation at creation. Each
// frame the turn uses the object's position before that frame's glide. A missing `player` faults
// the creation or frame step with engine::MissingReferenceError.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

class FollowTarget : public engine::Component {
public:
    ENGINE_OBJECT_TYPE(FollowTarget)

    engine::Ref<engine::Transform> player;
    float speed = 5;           // world units per second
    float followDistance = 2;  // world units

    void VisitFields(engine::FieldVisitor& v) override;

protected:
    void OnCreate() override;
    void OnFrame() override;

private:
    float _smoothTime = 0.15f;  // seconds
    engine::Vector3 _followPos;
    engine::Vector3 _velocity;
    engine::Quaternion _startRotation;
};
