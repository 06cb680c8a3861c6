#pragma once
// Object operations on the current runtime: creation, destruction, templates, lookups.

#include <string>
#include <type_traits>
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

/// Calls `visit(T&)` for every live component of type T (subtypes included) on objects active in
/// the hierarchy of the loaded scenes (kept objects included): objects in creation order, each
/// object's components in order. A `visit` that returns bool stops the walk by returning false;
/// the walk returns false when it was stopped. It allocates nothing, so per-frame checks may use
/// it. `visit` must not create or destroy objects.
template <class T, class Visit>
bool ForEachActive(Visit&& visit) {
    for (Scene* scene : Runtime::Current().LoadedScenes()) {
        if (!scene)
            continue;
        for (const auto& object : scene->Objects()) {
            if (!object->IsAlive() || !object->ActiveInHierarchy())
                continue;
            for (const auto& c : object->Components()) {
                T* component = dynamic_cast<T*>(c.get());
                if (!component || !c->IsAlive())
                    continue;
                if constexpr (std::is_void_v<std::invoke_result_t<Visit&, T&>>) {
                    visit(*component);
                } else if (!visit(*component)) {
                    return false;
                }
            }
        }
    }
    return true;
}

/// The first active object's component of type T in the loaded scenes, or none.
template <class T>
Ref<T> FindFirst() {
    Ref<T> found;
    ForEachActive<T>([&](T& component) {
        found = component;
        return false;
    });
    return found;
}

/// Every component of type T on active objects of the loaded scenes, in creation order.
template <class T>
std::vector<Ref<T>> FindAll() {
    std::vector<Ref<T>> found;
    ForEachActive<T>([&](T& component) { found.push_back(component); });
    return found;
}

}  // namespace engine
