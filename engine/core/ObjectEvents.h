#pragma once
// Notices of scene-object changes in one runtime, for observers outside the object model (the
// headless runner's event trace). Objects of a scene still under construction report nothing, and
// a scene unload reports no destroys. Observers must not throw.

#include "engine/core/RuntimeService.h"
#include "engine/core/Signal.h"

namespace engine {

class SceneObject;

class ObjectEvents final : public RuntimeService {
public:
    /// The current runtime's notices (created on first use).
    static ObjectEvents& Current();
    /// The current runtime's notices when someone listens; what the object model emits on.
    static ObjectEvents* TryCurrent();

    /// After SetActive has changed an object's own active flag; the argument is the new flag.
    Signal<SceneObject&, bool> ActiveChanged;
    /// When the destruction of an object is requested (engine::Destroy).
    Signal<SceneObject&> DestroyRequested;
};

}  // namespace engine
