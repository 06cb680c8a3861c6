/*
 * Ages an instance while its frame steps run and, on release, deactivates it and queues it with
 * the manager.
 */
#include "engine/kit/PooledObject.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/kit/PooledObjectManager.h"

namespace engine::kit {

ENGINE_REGISTER_TYPE(PooledObject);

void PooledObject::Release() {
    if (!Owner().ActiveSelf())
        return;
    // Deactivation comes before queueing, because the manager's Get skips a waiting instance whose
    // object is active.
    Owner().SetActive(false);
    if (_template)
        PooledObjectManager::Current().Return(*this);
}

void PooledObject::VisitFields(FieldVisitor& v) {
    Component::VisitFields(v);
    v("Lifetime", Lifetime);
}

void PooledObject::OnEnable() {
    _age = 0;
}

void PooledObject::OnFrame() {
    _age += Time::DeltaTime();
    if (Lifetime > 0 && _age >= Lifetime)
        Release();
}

}  // namespace engine::kit
