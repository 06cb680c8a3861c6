#pragma once
// GatheringTool: a tool's trigger volume (the pickaxe or axe a gatherer swings). When it touches a
// ResourceSpot (on the entering hit shape's own object) that needs its kind of tool, it gathers the
// spot and stacks the created items into its container, each jumping into its slot in 0.2 s.
//
// Capacity: the tool adds the items of a gather in order without testing first; an item the
// container does not take (no free slot left, or a refused kind) is destroyed at once, so a gather
// near the capacity never leaves stray items at the spot.

#include "engine/core/Component.h"

class ResourceContainer;

class GatheringTool : public engine::Component {
public:
    ENGINE_OBJECT_TYPE(GatheringTool)

    enum class GatheringToolTag : int32_t { Pickaxe = 0, Axe = 1 };

    GatheringToolTag ToolTag = GatheringToolTag::Pickaxe;

    void VisitFields(engine::FieldVisitor& v) override;

private:
    void OnTriggerEnter(engine::HitShape& other) override;

    engine::Ref<ResourceContainer> _container;
};
