/*
 * Moves its transform towards the current waypoint by one frame's step at a time, then holds it
 * there until the wait has run out.
 */
#include "MyAssets/IdleArcadePack/Sample/WaypointWalker.h"

#include "engine/core/Time.h"

void WaypointWalker::OnFrame() {
    if (Waypoints.empty())
        return;
    engine::Transform& self = GetTransform();
    const engine::Vector3 target = Waypoints[_next]->Position();
    const engine::Vector3 to = target - self.Position();
    const float distance = to.Length();
    const float step = Speed * engine::Time::DeltaTime();
    // At speed 2 a frame of 0.1 s gives a step of 0.2; anything nearer snaps to the waypoint,
    // avoiding overshoot.
    if (distance > step) {
        self.SetPosition(self.Position() + to * (step / distance));
        return;
    }
    self.SetPosition(target);
    _waited += engine::Time::DeltaTime();
    if (_waited >= Wait) {
        _waited = 0;
        _next = (_next + 1) % Waypoints.size();
    }
}

void WaypointWalker::VisitFields(engine::FieldVisitor& v) {
    Component::VisitFields(v);
    v("Waypoints", Waypoints);
    v("Speed", Speed);
    v("Wait", Wait);
}
