/*
 * Registers the types of the core, render, physics, UI and animation modules, in that order,
 * through each module's own function.
 */
#include "engine/assets/EngineTypes.h"

#include "engine/anim/AnimTypes.h"
#include "engine/core/CoreTypes.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/UiTypes.h"

namespace engine {

void RegisterEngineTypes() {
    RegisterCoreTypes();
    RegisterRenderTypes();
    RegisterPhysicsTypes();
    RegisterUiTypes();
    RegisterAnimTypes();
}

}  // namespace engine
