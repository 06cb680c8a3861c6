#pragma once
// The engine's own shaders (their GLSL lives in BuiltinShaders.cpp).

#include <vector>

#include "engine/render/Shader.h"

namespace engine {

std::vector<ShaderDefinition> BuiltinShaderDefinitions();

}  // namespace engine
