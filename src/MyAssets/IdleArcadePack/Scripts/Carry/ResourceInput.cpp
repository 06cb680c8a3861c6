/*
 * Drains carriers' stacks into the station's container, on entry and then at intervals. The
 * trigger handlers maintain _users and the frame step walks it when the shared timer ends; both
 * routes test CanMove before calling the overridable MoveResource. OnStart must run first, because
 * the other handlers dereference the timer it creates.
 */
#include "MyAssets/IdleArcadePack/Scripts/Carry/ResourceInput.h"

#include <algorithm>

#include "engine/physics/HitShape.h"

void ResourceInput::OnStart() {
    _timer.emplace(_coolDown, false);
}

bool ResourceInput::PassesMask(const ResourcePorter& p) const {
    return _porterMask.empty() ||
           std::find(_porterMask.begin(), _porterMask.end(), p.PorterTag()) != _porterMask.end();
}

bool ResourceInput::CanMove(const ResourcePorter& p) const {
    return !p.Container()->IsEmpty() && !_container->IsFull();
}

void ResourceInput::MoveResource(ResourcePorter& p) {
    ResourceContainer& from = *p.Container();
    // The top item is given, so the carrier's stack needs no re-slotting.
    from.GiveResource(*_container, from.Stack() - 1);
}

void ResourceInput::OnTriggerEnter(engine::HitShape& other) {
    auto porter = other.Owner().GetComponent<ResourcePorter>();
    if (!porter || !PassesMask(*porter))
        return;
    _timer->TotalTime = 0;
    _users.push_back(porter);
    if (CanMove(*porter))
        MoveResource(*porter);
}

void ResourceInput::OnTriggerExit(engine::HitShape& other) {
    auto porter = other.Owner().GetComponent<ResourcePorter>();
    const auto listed = std::find(_users.begin(), _users.end(), porter);
    if (!porter || listed == _users.end())
        return;
    _timer->TotalTime = 0;
    // Only one listing goes, so a carrier that entered with two hit shapes is served until both
    // have left.
    _users.erase(listed);
}

void ResourceInput::OnFrame() {
    if (_users.empty())
        return;
    _timer->Update();
    if (!_timer->IsEnd())
        return;
    // A carrier destroyed inside leaves no exit; it is skipped here.
    for (const auto& porter : _users) {
        // Tested for each listing because an earlier move in this pass may have taken the last
        // free slot, and a porter's tag can change while it stands inside.
        if (porter && PassesMask(*porter) && CanMove(*porter))
            MoveResource(*porter);
    }
    _timer->TotalTime = 0;
}

void ResourceInput::VisitFields(engine::FieldVisitor& v) {
    Component::VisitFields(v);
    v("_coolDown", _coolDown);
    v("_porterMask", _porterMask);
    v("_container", _container);
}
