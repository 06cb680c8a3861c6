#pragma once
// ResourceGather: a plain trigger that gathers any ResourceSpot whose hit shape enters it, without a
// tool. The created items stay where the spot placed them (those of a last gather vanish with the
// spot); _resourceContainer is kept as scene data and not used.

#include "engine/core/Component.h"

class ResourceContainer;

class ResourceGather : public engine::Component {
public:
    ENGINE_OBJECT_TYPE(ResourceGather)

    void VisitFields(engine::FieldVisitor& v) override;

private:
    void OnTriggerEnter(engine::HitShape& other) override;

    engine::Ref<ResourceContainer> _resourceContainer;
};
