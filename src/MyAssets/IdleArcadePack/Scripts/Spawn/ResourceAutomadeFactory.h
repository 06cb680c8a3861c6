#pragma once
// ResourceAutomadeFactory: a factory that produces by itself. Each frame step, unless stopped: when
// the container has a free slot and the count has passed _spawnRate, it creates a batch of
// _spawnCount items and restarts the count; then the count advances (also while the container is
// full, so a freed slot is filled in the next frame step). The test comes before the advance, so a
// production happens in the frame step after the one whose count passed the rate. A batch stops at
// the last free slot. Any hit shape entering its trigger volume restarts the count. A new item
// starts at _startScale and grows to 1 in 0.2 s (its scale is left alone when _startScale is 1).

#include <optional>
#include <vector>

#include "MyAssets/IdleArcadePack/Scripts/Spawn/ResourceFactory.h"
#include "MyAssets/Timer/Timer.h"

class ResourceAutomadeFactory : public ResourceFactory {
public:
    ENGINE_OBJECT_TYPE(ResourceAutomadeFactory)

    engine::Ref<Resource> Create() override;
    /// `count` creations through Create(), stopping at a full container; none when `count` <= 0.
    virtual std::vector<engine::Ref<Resource>> Create(int count);

    void VisitFields(engine::FieldVisitor& v) override;

protected:
    void OnStart() override;
    void OnFrame() override;

    int32_t _spawnCount = 1;
    float _spawnRate = 1;
    bool _isStop = false;
    float _startScale = 1;
    std::optional<Timer> _timer;

private:
    void OnTriggerEnter(engine::HitShape& other) override;
};
