/*
 * Keeps one pool per template and recycles its instances. Get takes the oldest waiting instance or
 * copies the template, and Return appends an instance to the pool of the template recorded in it.
 * Waiting is a queue inside a vector: entries before Front have already been taken, so whatever
 * reads it starts at Front. Made keeps its entry while an instance is out or waiting.
 */
#include "engine/kit/PooledObjectManager.h"

#include <algorithm>

#include "engine/core/Errors.h"
#include "engine/core/Objects.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/kit/PooledObject.h"

namespace engine::kit {

PooledObjectManager& PooledObjectManager::Current() {
    return Runtime::Current().Service<PooledObjectManager>();
}

// Searches by the template's address. The result points into _pools, so it holds only until a pool
// is added or erased.
PooledObjectManager::Pool* PooledObjectManager::Find(const PooledObject& prefab) {
    for (Pool& pool : _pools) {
        if (pool.Template.TryGet() == &prefab)
            return &pool;
    }
    return nullptr;
}

const PooledObjectManager::Pool* PooledObjectManager::Find(const PooledObject& prefab) const {
    return const_cast<PooledObjectManager*>(this)->Find(prefab);
}

PooledObjectManager::Pool& PooledObjectManager::FindOrAdd(const PooledObject& prefab) {
    if (Pool* pool = Find(prefab))
        return *pool;
    // A destroyed template's pool makes room for the new one.
    std::erase_if(_pools, [](const Pool& p) { return !p.Template; });
    Pool& pool = _pools.emplace_back();
    pool.Template = Ref<PooledObject>(const_cast<PooledObject*>(&prefab));
    return pool;
}

SceneObject& PooledObjectManager::Get(const PooledObject& prefab, const Transform& at) {
    return Get(prefab, at.Position(), at.Rotation());
}

SceneObject& PooledObjectManager::Get(const PooledObject& prefab, Vector3 position, Quaternion rotation) {
    if (!prefab.IsAlive())
        throw MissingReferenceError("The pooled template has been destroyed but is still being used");
    Pool& pool = FindOrAdd(prefab);
    while (pool.Front < pool.Waiting.size()) {
        Ref<PooledObject> instance = pool.Waiting[pool.Front++];
        // The last entry has been taken and already copied out, so the queue can be emptied; Front
        // must go back to 0 with it.
        if (pool.Front == pool.Waiting.size()) {
            pool.Waiting.clear();
            pool.Front = 0;
        }
        // Skipped: destroyed, or activated again by someone else while it waited.
        if (!instance || instance->Owner().ActiveSelf())
            continue;
        Transform& t = instance->GetTransform();
        t.SetPosition(position);
        t.SetRotation(rotation);
        instance->Owner().SetActive(true);
        return instance->Owner();
    }

    // None waits: a new copy. Its counterpart of the template is the PooledObject at the same
    // place among the copy's own.
    const SceneObject& original = prefab.Owner();
    const auto originals = original.GetComponents<PooledObject>();
    const auto at = std::find_if(originals.begin(), originals.end(),
                                 [&](const Ref<PooledObject>& p) { return p.Raw() == &prefab; });
    // If the object carries two PooledObject components and prefab is the second, index is 1 and
    // the copy's second one becomes the instance.
    const auto index = static_cast<size_t>(at - originals.begin());
    SceneObject& copy = Instantiate(original, position, rotation);
    Ref<PooledObject> instance = copy.GetComponents<PooledObject>().at(index);
    // Release and Return find the way back to this pool through this reference; without it the
    // copy would only be deactivated.
    instance->_template = pool.Template;
    pool.Made.push_back(instance);
    copy.SetActive(true);
    return copy;
}

void PooledObjectManager::Return(PooledObject& instance) {
    // An instance whose template or pool is gone is not queued and stays as it is.
    Pool* pool = instance._template ? Find(*instance._template) : nullptr;
    if (!pool)
        return;
    // With size and capacity 8 and Front 3, the three taken entries are erased, five remain and
    // the new one fits without an allocation.
    if (pool->Front > 0 && pool->Waiting.size() == pool->Waiting.capacity()) {
        // Reclaim the taken front instead of growing.
        pool->Waiting.erase(pool->Waiting.begin(),
                            pool->Waiting.begin() + static_cast<ptrdiff_t>(pool->Front));
        pool->Front = 0;
    }
    pool->Waiting.emplace_back(&instance);
}

int PooledObjectManager::InstanceCount(const PooledObject& prefab) const {
    const Pool* pool = Find(prefab);
    // Made may still list destroyed instances until a scene is unloaded, so they are left out
    // here.
    return pool ? static_cast<int>(std::count_if(pool->Made.begin(), pool->Made.end(),
                                                 [](const Ref<PooledObject>& p) { return p.IsPresent(); }))
                : 0;
}

int PooledObjectManager::WaitingCount(const PooledObject& prefab) const {
    const Pool* pool = Find(prefab);
    if (!pool)
        return 0;
    // An instance that something else activated while it waited still counts until Get reaches and
    // skips it.
    return static_cast<int>(std::count_if(pool->Waiting.begin() + static_cast<ptrdiff_t>(pool->Front),
                                          pool->Waiting.end(),
                                          [](const Ref<PooledObject>& p) { return p.IsPresent(); }));
}

void PooledObjectManager::OnSceneUnloaded(Scene& scene) {
    (void)scene;
    for (Pool& pool : _pools) {
        // Taken entries must go while Front still counts them; removing dead references first
        // would shift the queue under it.
        pool.Waiting.erase(pool.Waiting.begin(), pool.Waiting.begin() + static_cast<ptrdiff_t>(pool.Front));
        std::erase_if(pool.Made, [](const Ref<PooledObject>& p) { return !p; });
        pool.Front = 0;
        std::erase_if(pool.Waiting, [](const Ref<PooledObject>& p) { return !p; });
    }
    std::erase_if(_pools, [](const Pool& p) { return !p.Template; });
}

}  // namespace engine::kit
