#pragma once
// WaypointWalker: the resource-kit sample's stand-in for a player: it walks its object along
// Waypoints at Speed (world units per second), waits Wait seconds at each, and starts over after
// the last. Moving the transform moves the kinematic body and hit shapes on it, so the stations and
// pick-ups see the walker come and go.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

class WaypointWalker : public engine::Component {
public:
    ENGINE_OBJECT_TYPE(WaypointWalker)

    std::vector<engine::Ref<engine::Transform>> Waypoints;
    float Speed = 2;
    float Wait = 1;

    void VisitFields(engine::FieldVisitor& v) override;

private:
    void OnFrame() override;

    size_t _next = 0;
    float _waited = 0;
};
