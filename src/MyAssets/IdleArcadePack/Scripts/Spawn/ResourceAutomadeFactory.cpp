/*
 * Produces items on a timer. OnFrame asks Create(int) for a batch, which calls the virtual
 * Create() once per item, and that adds the growth to the base factory's creation.
 */
#include "MyAssets/IdleArcadePack/Scripts/Spawn/ResourceAutomadeFactory.h"

#include "engine/tween/TransformTweens.h"

void ResourceAutomadeFactory::OnStart() {
    _timer.emplace(_spawnRate, false);
    // The base step finds the container that every unstopped frame step dereferences.
    ResourceFactory::OnStart();
}

engine::Ref<Resource> ResourceAutomadeFactory::Create() {
    engine::Ref<Resource> item = ResourceFactory::Create();
    // The base returns null when the container is full. The growth starts after the base has
    // stacked the item, because stacking completes running tweens.
    if (item && _startScale != 1.0f) {
        item->GetTransform().SetLocalScale({_startScale, _startScale, _startScale});
        engine::tween::Scale(item->GetTransform(), engine::Vector3::One(), 0.2f);
    }
    return item;
}

std::vector<engine::Ref<Resource>> ResourceAutomadeFactory::Create(int count) {
    std::vector<engine::Ref<Resource>> items;
    // Fullness is read again before each item: a count of 5 with 2 free slots creates 2.
    for (int i = 0; i < count && !_container->IsFull(); ++i)
        items.push_back(Create());
    return items;
}

void ResourceAutomadeFactory::OnFrame() {
    if (_isStop)
        return;
    if (!_container->IsFull() && _timer->IsEnd()) {
        Create(_spawnCount);
        _timer->TotalTime = 0;
    }
    _timer->Update();
}

void ResourceAutomadeFactory::OnTriggerEnter(engine::HitShape&) {
    _timer->TotalTime = 0;
}

void ResourceAutomadeFactory::VisitFields(engine::FieldVisitor& v) {
    ResourceFactory::VisitFields(v);
    v("_spawnCount", _spawnCount);
    v("_spawnRate", _spawnRate);
    v("_isStop", _isStop);
    v("_startScale", _startScale);
}
