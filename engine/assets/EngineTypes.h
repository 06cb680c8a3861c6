#pragma once
// The engine's own component types, registered under their qualified names so that scene and
// template files can name them. The asset database calls this itself; calling it again is harmless.
// Add each new engine component type to the list in EngineTypes.cpp.

namespace engine {

void RegisterEngineTypes();

}  // namespace engine
