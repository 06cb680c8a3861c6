#pragma once
// ResourcePorter: gives a carrier its stack and its kind. The stations serve a carrier by the
// porter on the entering hit shape's own object and test its PorterTag against their masks.

#include <string>

#include "MyAssets/IdleArcadePack/Scripts/Carry/ResourceContainer.h"
#include "engine/core/Component.h"

class ResourcePorter : public engine::Component {
public:
    ENGINE_OBJECT_TYPE(ResourcePorter)

    const std::string& PorterTag() const { return _porterTag; }
    void SetPorterTag(std::string tag) { _porterTag = std::move(tag); }
    engine::Ref<ResourceContainer> Container() const { return _container; }

    void VisitFields(engine::FieldVisitor& v) override;

protected:
    engine::Ref<ResourceContainer> _container;
    std::string _porterTag;
};
