#pragma once
// The engine's component types, so that scene and template files can name them: each module
// registers its own (CoreTypes.h, RenderTypes.h, PhysicsTypes.h, UiTypes.h); this calls them all.
// The asset database calls it itself; calling it again is harmless.

namespace engine {

void RegisterEngineTypes();

}  // namespace engine
