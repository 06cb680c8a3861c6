/*
 * Copies a template item onto the stack of the container on the factory's own object, which
 * OnStart must have found first.
 */
#include "MyAssets/IdleArcadePack/Scripts/Spawn/ResourceFactory.h"

#include "engine/core/Objects.h"

void ResourceFactory::OnStart() {
    _container = GetComponent<ResourceContainer>();
}

engine::Ref<Resource> ResourceFactory::Create() {
    ResourceContainer& container = *_container;
    // Tested before copying: with no free slot, GetContainerPositon would throw.
    if (container.IsFull())
        return nullptr;
    // With 3 items held, the copy appears at slot 3, where AddResource then parents it.
    engine::SceneObject& copy =
        engine::Instantiate(_resource->Owner(), container.GetContainerPositon(container.Stack()),
                            engine::Quaternion::Identity(), &GetTransform());
    engine::Ref<Resource> item = copy.GetComponent<Resource>();
    container.AddResource(*item);
    return item;
}

void ResourceFactory::VisitFields(engine::FieldVisitor& v) {
    Component::VisitFields(v);
    v("_resource", _resource);
}
