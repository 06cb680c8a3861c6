/*
 * Calls the spot's Create on touch and drops the returned list, so neither tool kind nor container
 * space plays a part.
 */
#include "MyAssets/IdleArcadePack/Scripts/Gather/ResourceGather.h"

#include "MyAssets/IdleArcadePack/Scripts/Carry/ResourceContainer.h"
#include "MyAssets/IdleArcadePack/Scripts/Gather/ResourceSpot.h"
#include "engine/physics/HitShape.h"

void ResourceGather::OnTriggerEnter(engine::HitShape& other) {
    if (auto spot = other.Owner().GetComponent<ResourceSpot>())
        spot->Create();
}

void ResourceGather::VisitFields(engine::FieldVisitor& v) {
    Component::VisitFields(v);
    v("_resourceContainer", _resourceContainer);
}
