/*
 * Puts the MeshFilter and MeshRenderer component types into the engine's type registry in one
 * call.
 */
#include "engine/render/RenderTypes.h"

#include "engine/core/TypeRegistry.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

void RegisterRenderTypes() {
    TypeRegistry::Register<MeshFilter>();
    TypeRegistry::Register<MeshRenderer>();
}

}  // namespace engine
