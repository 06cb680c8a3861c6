#pragma once
// The render module's component types, registered under their qualified names so that scene and
// template files can name them. A registration inside a static library's object file is linked
// only when something else in that file is used, so the module lists its types here; add each new
// component type of the module to RenderTypes.cpp. Calling it again is harmless.

namespace engine {

void RegisterRenderTypes();

}  // namespace engine
