#pragma once
// Object operations on the current runtime: creation, destruction, templates, lookups.

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

namespace engine {

/// Creates an empty root object in the active scene.
SceneObject& CreateObject(std::string name);

/// Destroys the object and everything under it at the end of the frame; every Ref to them is
/// absent at once, and they get no further steps.
void Destroy(SceneObject& object);
/// Destroys one component at the end of the frame (absent at once).
void Destroy(Component& component);
/// Removes a component at once: it is absent, its disable and destroy steps run now.
/// Safe to call from the component's own method.
void RemoveComponentNow(Component& component);

/// Moves a root object (and its children) into the scene of objects kept across loads.
void KeepAcrossLoads(SceneObject& object);

/// Copies a template object with its children and components (serialized fields; references
/// inside the copied hierarchy point at the copies). An active template's copy runs its creation
/// steps during the copy. With no parent the copy is a root of the active scene.
SceneObject& Instantiate(const SceneObject& original, Transform* parent = nullptr);
/// Copies at a world position and rotation, under `parent` if given.
SceneObject& Instantiate(const SceneObject& original, Vector3 position, Quaternion rotation,
                         Transform* parent = nullptr);

/// Calls `visit` for every live component of the loaded scenes whose object is active in the
/// hierarchy (kept objects included), in creation order.
void ForEachActiveComponent(const std::function<void(Component&)>& visit);

/// The first active object's component of type T in the loaded scenes, or none.
template <class T>
Ref<T> FindFirst() {
    Ref<T> found;
    for (Scene* scene : Runtime::Current().LoadedScenes()) {
        for (const auto& object : scene->Objects()) {
            if (!object->IsAlive() || !object->ActiveInHierarchy())
                continue;
            if ((found = object->GetComponent<T>()))
                return found;
        }
    }
    return found;
}

/// Every component of type T on active objects of the loaded scenes, in creation order.
template <class T>
std::vector<Ref<T>> FindAll() {
    std::vector<Ref<T>> found;
    for (Scene* scene : Runtime::Current().LoadedScenes()) {
        for (const auto& object : scene->Objects()) {
            if (!object->IsAlive() || !object->ActiveInHierarchy())
                continue;
            for (auto& c : object->GetComponents<T>())
                found.push_back(c);
        }
    }
    return found;
}

}  // namespace engine
