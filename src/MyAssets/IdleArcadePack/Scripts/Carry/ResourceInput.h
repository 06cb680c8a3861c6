#pragma once
// ResourceInput: a station that takes items from the carriers standing in its trigger volume into
// its own container (_container). Time line, with one count shared by every carrier inside:
//   - a carrier (a ResourcePorter on the entering hit shape's own object) that passes the porter
//     mask restarts the count, is listed (again, if it already is) and gives one item at once;
//   - each frame step with someone listed advances the count; in the first one whose count is above
//     _coolDown (strictly), every listing that passes the mask and can move gives one item, in list
//     order; then the count restarts, whether or not anything moved;
//   - a listed carrier leaving restarts the count and loses one listing.
// The count is frozen while nobody is listed. An empty mask serves every carrier. A give needs an
// item on the carrier and a free slot here; a refused kind on top blocks that carrier.

#include <optional>
#include <string>
#include <vector>

#include "MyAssets/IdleArcadePack/Scripts/Carry/ResourceContainer.h"
#include "MyAssets/IdleArcadePack/Scripts/Carry/ResourcePorter.h"
#include "MyAssets/Timer/Timer.h"
#include "engine/core/Component.h"

class ResourceInput : public engine::Component {
public:
    ENGINE_OBJECT_TYPE(ResourceInput)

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
    engine::Ref<ResourceContainer> _container;
    std::vector<engine::Ref<ResourcePorter>> _users;
    std::optional<Timer> _timer;

private:
    bool PassesMask(const ResourcePorter& p) const;
};
