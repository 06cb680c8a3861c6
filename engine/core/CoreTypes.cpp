/*
 * Registers the Transform and Camera types with the type registry in one explicit call.
 */
#include "engine/core/CoreTypes.h"

#include "engine/core/Camera.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

void RegisterCoreTypes() {
    TypeRegistry::Register<Transform>();
    TypeRegistry::Register<Camera>();
}

}  // namespace engine
