#pragma once
// engine::kit::PooledObjectManager: hands out active instances of pooled templates and takes them
// back for reuse (a runtime service). A template is a PooledObject component; its instance is a
// copy of the template's object with its children, a root of the active scene, and belongs to
// that scene (it goes when the scene is unloaded). Get reuses the instance that has waited
// longest, or copies the template when none waits: so after the first volley a steady stream of
// shots makes no new objects. Waiting instances that something else destroyed are skipped.

#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/RuntimeService.h"

namespace engine {
class SceneObject;
class Transform;
}  // namespace engine

namespace engine::kit {

class PooledObject;

class PooledObjectManager : public RuntimeService {
public:
    /// The current runtime's manager (created on first use).
    static PooledObjectManager& Current();

    /// An active instance of `prefab`'s object, placed at the world position and rotation before
    /// it is activated. Returns the instance's scene object.
    SceneObject& Get(const PooledObject& prefab, Vector3 position, Quaternion rotation);
    /// The same at `at`'s world position and rotation.
    SceneObject& Get(const PooledObject& prefab, const Transform& at);

    /// Queues an inactive instance for reuse (PooledObject::Release calls this).
    void Return(PooledObject& instance);

    /// Instances of `prefab` made so far (waiting or out) that still exist.
    int InstanceCount(const PooledObject& prefab) const;
    /// Instances of `prefab` waiting for reuse.
    int WaitingCount(const PooledObject& prefab) const;

    void OnSceneUnloaded(Scene& scene) override;

private:
    struct Pool {
        Ref<PooledObject> Template;
        std::vector<Ref<PooledObject>> Made;     // every instance, in creation order
        std::vector<Ref<PooledObject>> Waiting;  // oldest first; front index below
        size_t Front = 0;
    };
    Pool* Find(const PooledObject& prefab);
    const Pool* Find(const PooledObject& prefab) const;
    Pool& FindOrAdd(const PooledObject& prefab);

    std::vector<Pool> _pools;
};

}  // namespace engine::kit
