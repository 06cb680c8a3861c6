#pragma once
// The consumers: they use up the items of the ResourceContainer on their own object (found by the
// start step), one per Consume(), and raise the editor-bindable _onUse after each Consume(), also
// when the container was empty.
//   ResourceAutoConsume  a looping count of _coolDown that advances only while the container holds
//                        an item; each completion consumes one item and keeps the overshoot.
//   ResourceUseConsume   the same, counting only while a hit shape tagged "Player" is inside its
//                        trigger volume (a flag: the first such shape to leave clears it).
//   ResourceFillConsume  consumes one item in each frame step that finds the container full.

#include <optional>

#include "MyAssets/IdleArcadePack/Scripts/Carry/ResourceContainer.h"
#include "MyAssets/Timer/Timer.h"
#include "engine/core/CallbackList.h"
#include "engine/core/Component.h"

class ResourceConsume : public engine::Component {
public:
    ENGINE_OBJECT_TYPE(ResourceConsume)

    virtual void Consume();

    void VisitFields(engine::FieldVisitor& v) override;

protected:
    void OnStart() override;

    engine::CallbackList<> _onUse;
    engine::Ref<ResourceContainer> _container;
};

class ResourceAutoConsume : public ResourceConsume {
public:
    ENGINE_OBJECT_TYPE(ResourceAutoConsume)

    void VisitFields(engine::FieldVisitor& v) override;

protected:
    void OnStart() override;
    void OnFrame() override;

    float _coolDown = 0;
    std::optional<Timer> _timer;
};

class ResourceUseConsume : public ResourceAutoConsume {
public:
    ENGINE_OBJECT_TYPE(ResourceUseConsume)

protected:
    void OnFrame() override;

    bool _hasUser = false;

private:
    void OnTriggerEnter(engine::HitShape& other) override;
    void OnTriggerExit(engine::HitShape& other) override;
};

class ResourceFillConsume : public ResourceConsume {
public:
    ENGINE_OBJECT_TYPE(ResourceFillConsume)

private:
    void OnFrame() final;
};
