#pragma once
// Resource: a visible item of the idle-arcade kit, carried in the stacks (ResourceContainer).
// Its Tag is the item's kind, compared by exact string equality; it is unrelated to the engine's
// object tag.

#include <string>

#include "engine/core/Component.h"

class Resource : public engine::Component {
public:
    ENGINE_OBJECT_TYPE(Resource)

    std::string Tag;

    void VisitFields(engine::FieldVisitor& v) override;
};
