/*
 * Hands out batches of items until the spot's lives run out. Create picks the batch size from
 * Life, CreateItems makes the copies, and _spent carries the end of the spot from the last Create
 * to the late-frame step.
 */
#include "MyAssets/IdleArcadePack/Scripts/Gather/ResourceSpot.h"

#include "engine/core/Objects.h"
#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"

std::vector<engine::Ref<Resource>> ResourceSpot::Create() {
    if (_spent)
        return {};
    engine::tween::PunchScale(GetTransform(), {0.1f, 0.1f, 0.1f}, 0.2f, 10, 1);
    std::vector<engine::Ref<Resource>> items;
    // Life 3, DefaultGather 2 and LastGather 5 yield 2, 2 and 5 items, then empty lists. Life 0
    // drops to -1 and moves away from 1.
    if (Life == 1) {
        CreateItems(LastGather, items);
        _spent = true;
    } else {
        Life = Life - 1;
        CreateItems(DefaultGather, items);
    }
    return items;
}

void ResourceSpot::OnLateFrame() {
    if (_spent)
        engine::Destroy(Owner());
}

void ResourceSpot::CreateItems(int count, std::vector<engine::Ref<Resource>>& items) {
    // A count of 0 or less creates nothing, so a LastGather of 0 ends the spot without items.
    for (int i = 0; i < count; ++i) {
        engine::SceneObject& copy = engine::Instantiate(_resource->Owner(), _spawn->Position(),
                                                        engine::Quaternion::Identity(), &GetTransform());
        items.push_back(copy.GetComponent<Resource>());
    }
}

void ResourceSpot::VisitFields(engine::FieldVisitor& v) {
    Component::VisitFields(v);
    v("_resource", _resource);
    v("_spawn", _spawn);
    v("GatheringTool", GatheringTool);
    v("DefaultGather", DefaultGather);
    v("LastGather", LastGather);
    v("Life", Life);
}
