#pragma once
// ResourceOutput: a station that hands the top item of the container on its own object to each
// carrier standing in its trigger volume. Its time line is ResourceInput's (ResourceInput.h) but for
// two points: the giver is the station and the receiver the carrier, and a carrier leaving does not
// restart the count.

#include <optional>
#include <string>
#include <vector>

#include "MyAssets/IdleArcadePack/Scripts/Carry/ResourceContainer.h"
#include "MyAssets/IdleArcadePack/Scripts/Carry/ResourcePorter.h"
#include "MyAssets/Timer/Timer.h"
#include "engine/core/Component.h"

class ResourceOutput : public engine::Component {
public:
    ENGINE_OBJECT_TYPE(ResourceOutput)

    void VisitFields(engine::FieldVisitor& v) override;

protected:
    void OnStart() override;
    void OnTriggerEnter(engine::HitShape& other) override;
    void OnTriggerExit(engine::HitShape& other) override;
    void OnFrame() override;
    virtual void MoveResource(ResourcePorter& p);
    bool CanMove(const ResourcePorter& p) const;

    float _coolDown = 0.25f;
    std::vector<std::string> _porterMask;
    std::vector<engine::Ref<ResourcePorter>> _users;
    engine::Ref<ResourceContainer> _container;
    std::optional<Timer> _timer;

private:
    bool PassesMask(const ResourcePorter& p) const;
};
