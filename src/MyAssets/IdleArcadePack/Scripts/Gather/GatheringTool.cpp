/*
 * Turns a tool's touch into stacked items: the spot creates them, the container accepts or refuses
 * each one, and accepted items are animated.
 */
#include "MyAssets/IdleArcadePack/Scripts/Gather/GatheringTool.h"

#include "MyAssets/IdleArcadePack/Scripts/Carry/ResourceContainer.h"
#include "MyAssets/IdleArcadePack/Scripts/Gather/ResourceSpot.h"
#include "engine/core/Objects.h"
#include "engine/physics/HitShape.h"
#include "engine/tween/TransformTweens.h"

void GatheringTool::OnTriggerEnter(engine::HitShape& other) {
    auto spot = other.Owner().GetComponent<ResourceSpot>();
    if (!spot || spot->GatheringTool != ToolTag)
        return;
    for (const engine::Ref<Resource>& item : spot->Create()) {
        const int before = _container->Stack();
        _container->AddResource(*item);
        // AddResource reports nothing, so an unchanged count means refusal. With 4 of 5 slots
        // taken and 3 items created, the first is stacked and the other two are destroyed.
        if (_container->Stack() == before) {
            engine::Destroy(item->Owner());
            continue;
        }
        engine::tween::JumpLocal(item->GetTransform(), {0, 0, 0}, 1, 1, 0.2f);
    }
}

void GatheringTool::VisitFields(engine::FieldVisitor& v) {
    Component::VisitFields(v);
    v("_container", _container);
    v("ToolTag", ToolTag);
}
