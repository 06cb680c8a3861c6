#pragma once
// The anim module's component and asset types, registered under their qualified names so that
// scene and asset files can name them. A registration inside a static library's object file is
// linked only when something else in that file is used, so the module lists its types here; add
// each new type of the module to AnimTypes.cpp. Calling it again is harmless.

namespace engine {

void RegisterAnimTypes();

}  // namespace engine
