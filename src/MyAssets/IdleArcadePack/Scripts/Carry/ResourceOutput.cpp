/*
 * Fills carriers' stacks from the station's own container, on entry and then at intervals.
 * Entering adds a listing to _users, leaving removes one, and the frame step serves the list when
 * the timer ends. OnStart must run before all of these, since it supplies both the container and
 * the timer they dereference.
 */
#include "MyAssets/IdleArcadePack/Scripts/Carry/ResourceOutput.h"

#include <algorithm>

#include "engine/physics/HitShape.h"

void ResourceOutput::OnStart() {
    // Looked up on the station's own object, which is why VisitFields does not list it.
    _container = GetComponent<ResourceContainer>();
    _timer.emplace(_coolDown, false);
}

bool ResourceOutput::PassesMask(const ResourcePorter& p) const {
    return _porterMask.empty() ||
           std::find(_porterMask.begin(), _porterMask.end(), p.PorterTag()) != _porterMask.end();
}

bool ResourceOutput::CanMove(const ResourcePorter& p) const {
    return !p.Container()->IsFull() && !_container->IsEmpty();
}

void ResourceOutput::MoveResource(ResourcePorter& p) {
    // With 5 items held, index 4 is given; taking the top leaves the others in their slots.
    _container->GiveResource(*p.Container(), _container->Stack() - 1);
}

void ResourceOutput::OnTriggerEnter(engine::HitShape& other) {
    auto porter = other.Owner().GetComponent<ResourcePorter>();
    if (!porter || !PassesMask(*porter))
        return;
    _timer->TotalTime = 0;
    _users.push_back(porter);
    if (CanMove(*porter))
        MoveResource(*porter);
}

void ResourceOutput::OnTriggerExit(engine::HitShape& other) {
    auto porter = other.Owner().GetComponent<ResourcePorter>();
    const auto listed = std::find(_users.begin(), _users.end(), porter);
    if (!porter || listed == _users.end())
        return;
    _users.erase(listed);
}

void ResourceOutput::OnFrame() {
    if (_users.empty())
        return;
    _timer->Update();
    if (!_timer->IsEnd())
        return;
    // A carrier destroyed inside leaves no exit; it is skipped here.
    for (const auto& porter : _users) {
        // Stock is tested anew for each listing: with one item left and two carriers inside, the
        // first in the list gets it and the second is passed over.
        if (porter && PassesMask(*porter) && CanMove(*porter))
            MoveResource(*porter);
    }
    _timer->TotalTime = 0;
}

void ResourceOutput::VisitFields(engine::FieldVisitor& v) {
    Component::VisitFields(v);
    v("_coolDown", _coolDown);
    v("_porterMask", _porterMask);
}
