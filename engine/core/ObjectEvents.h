#pragma once
// Process-wide notices of scene-object changes, for observers outside the object model (the
// headless runner's event trace). Objects of a scene still under construction report nothing, and
// a scene unload reports no destroys. Observers must not throw.

#include "engine/core/Signal.h"

namespace engine {

class SceneObject;

struct ObjectEvents {
    /// After SetActive has changed an object's own active flag; the argument is the new flag.
    static inline Signal<SceneObject&, bool> ActiveChanged;
    /// When the destruction of an object is requested (engine::Destroy).
    static inline Signal<SceneObject&> DestroyRequested;
};

}  // namespace engine
