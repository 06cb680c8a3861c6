#pragma once
// The runtime's hooks for the object model (scene objects, components, routines), acting on the
// current runtime. Only engine/core uses them; game code goes through Objects.h and Component.

#include <memory>
#include <string>

#include "engine/core/Runtime.h"

namespace engine::detail {

class ObjectModel {
public:
    static void RegisterComponent(Component& component) { Runtime::Current().RegisterComponent(component); }
    static void RegisterRoutine(std::shared_ptr<RoutineState> routine) {
        Runtime::Current().RegisterRoutine(std::move(routine));
    }
    static void StopRoutinesOf(const Component& component) { Runtime::Current().StopRoutinesOf(component); }
    /// Stops the routines of every component of `object` and of the objects under it.
    static void StopRoutinesOf(const SceneObject& object) { Runtime::Current().StopRoutinesOf(object); }
    static void RequestDestroy(SceneObject& object) { Runtime::Current().RequestDestroy(object); }
    static void RequestDestroy(Component& component) { Runtime::Current().RequestDestroy(component); }
    /// Creates a scene object in the active scene.
    static SceneObject& CreateObject(std::string name) {
        return Runtime::Current().CreateObject(std::move(name));
    }
};

}  // namespace engine::detail
