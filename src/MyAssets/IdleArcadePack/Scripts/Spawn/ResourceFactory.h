#pragma once
// ResourceFactory: creates copies of its item template straight into the next free slot of the
// ResourceContainer on its own object (found by the start step). A copy is made at the slot's world
// position as a child of the factory, then added to the container, so it sits in place at once and
// the change sound plays. At a full container Create() makes nothing and returns no item.

#include "MyAssets/IdleArcadePack/Scripts/Carry/Resource.h"
#include "MyAssets/IdleArcadePack/Scripts/Carry/ResourceContainer.h"
#include "engine/core/Component.h"

class ResourceFactory : public engine::Component {
public:
    ENGINE_OBJECT_TYPE(ResourceFactory)

    virtual engine::Ref<Resource> Create();
    engine::Ref<ResourceContainer> GetContainer() const { return _container; }
    void SetResource(engine::Ref<Resource> resource) { _resource = resource; }

    void VisitFields(engine::FieldVisitor& v) override;

protected:
    void OnStart() override;

    engine::Ref<Resource> _resource;
    engine::Ref<ResourceContainer> _container;
};
