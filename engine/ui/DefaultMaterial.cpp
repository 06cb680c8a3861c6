/*
 * Builds the fallback material once, at construction, so each Material() call refers to the same
 * object.
 */
#include "engine/ui/DefaultMaterial.h"

#include "engine/render/Shader.h"

namespace engine {

UIDefaultMaterial::UIDefaultMaterial()
    : _material(std::make_unique<engine::Material>("Default UI Material", Shader::Find("UI/Default"))) {}

}  // namespace engine
