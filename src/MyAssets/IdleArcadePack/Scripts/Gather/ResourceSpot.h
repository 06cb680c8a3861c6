#pragma once
// ResourceSpot: a harvestable spot. Each Create() shakes it (a 0.2 s punch of its scale), spends a
// life and copies its item template at the spawn point, as children of the spot: DefaultGather
// items for an ordinary gather, LastGather for the last one (Life == 1), after which the spot's
// object is destroyed at the end of the frame. Life 0 or less never runs out (it keeps falling).
//
// The engine's Destroy makes an object and everything under it absent at once, which would take the
// last batch with it before the tool can stack it. So the last gather marks the spot spent (absent
// for the sensor, no further gathers) and the spot destroys its object in its late-frame step of the
// same frame: items taken out in that frame survive, those left under the spot go with it.

#include <vector>

#include "MyAssets/IdleArcadePack/Scripts/Carry/Resource.h"
#include "MyAssets/IdleArcadePack/Scripts/Gather/GatheringTool.h"
#include "engine/core/Component.h"

class ResourceSpot : public engine::Component {
public:
    ENGINE_OBJECT_TYPE(ResourceSpot)

    ::GatheringTool::GatheringToolTag GatheringTool = ::GatheringTool::GatheringToolTag::Pickaxe;
    int32_t DefaultGather = 1;
    int32_t LastGather = 0;
    int32_t Life = 0;

    /// The items created by this gather, in creation order (a new list each call).
    virtual std::vector<engine::Ref<Resource>> Create();
    /// Set by the last gather; the spot is gone from then on.
    bool IsSpent() const { return _spent; }

    void VisitFields(engine::FieldVisitor& v) override;

protected:
    engine::Ref<Resource> _resource;
    engine::Ref<engine::Transform> _spawn;

private:
    void OnLateFrame() override;
    void CreateItems(int count, std::vector<engine::Ref<Resource>>& items);

    bool _spent = false;
};
