#pragma once
// GatherCollider: a gatherer's sensor. While it remembers a spot in reach (the last ResourceSpot
// whose hit shape entered its trigger volume, forgotten when that spot's shape leaves or the spot is
// destroyed) and its container has a free slot, it counts; each time the count passes _time it
// restarts and fires, on the first active animator under the root of its own transform, the trigger
// named in _toolAnimation for the spot's tool kind. The animation brings the tool (GatheringTool)
// onto the spot; the sensor creates no items itself. The count keeps its value while idle and is not
// restarted when a spot enters.

#include <map>
#include <optional>
#include <string>

#include "MyAssets/IdleArcadePack/Scripts/Gather/GatheringTool.h"
#include "MyAssets/Timer/Timer.h"
#include "engine/core/Component.h"

class ResourceContainer;
class ResourceSpot;

class GatherCollider : public engine::Component {
public:
    ENGINE_OBJECT_TYPE(GatherCollider)

    std::map<GatheringTool::GatheringToolTag, std::string> _toolAnimation;

    void VisitFields(engine::FieldVisitor& v) override;

protected:
    float _time = 0;

private:
    void OnStart() override;
    void OnTriggerEnter(engine::HitShape& other) override;
    void OnTriggerExit(engine::HitShape& other) override;
    void OnFrame() override;

    engine::Ref<ResourceContainer> _container;
    engine::Ref<ResourceSpot> _spot;
    std::optional<Timer> _timer;
};
