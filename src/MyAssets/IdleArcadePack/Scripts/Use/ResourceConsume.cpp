/*
 * Each frame step here is a gate in front of Consume(), and the subclasses chain them: the player
 * flag lets the timer step run, and the stack count lets the timer advance. The timer then calls
 * the virtual Consume() from inside its own Update.
 */
#include "MyAssets/IdleArcadePack/Scripts/Use/ResourceConsume.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/HitShape.h"

void ResourceConsume::OnStart() {
    _container = GetComponent<ResourceContainer>();
}

void ResourceConsume::Consume() {
    _container->UseResource();
    _onUse.Invoke();
}

void ResourceConsume::VisitFields(engine::FieldVisitor& v) {
    Component::VisitFields(v);
    v("_onUse", _onUse);
}

void ResourceAutoConsume::OnStart() {
    ResourceConsume::OnStart();
    // The timer copies _coolDown here, so a later change of the field does not alter the running
    // count.
    _timer.emplace(_coolDown, true, [this] { Consume(); });
}

void ResourceAutoConsume::OnFrame() {
    // An empty container freezes the count and does not reset it: with a limit of 2 s and 1.5 s
    // counted, the next item is used after just over 0.5 s more.
    if (_container->Stack() != 0)
        _timer->Update();
}

void ResourceAutoConsume::VisitFields(engine::FieldVisitor& v) {
    ResourceConsume::VisitFields(v);
    v("_coolDown", _coolDown);
}

void ResourceUseConsume::OnTriggerEnter(engine::HitShape& other) {
    if (other.Owner().CompareTag("Player"))
        _hasUser = true;
}

void ResourceUseConsume::OnTriggerExit(engine::HitShape& other) {
    if (other.Owner().CompareTag("Player"))
        _hasUser = false;
}

void ResourceUseConsume::OnFrame() {
    if (_hasUser)
        ResourceAutoConsume::OnFrame();
}

void ResourceFillConsume::OnFrame() {
    if (_container->IsFull())
        Consume();
}
