#pragma once
// Creating UI objects: scene objects whose transform is a RectTransform.

#include <string>

#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

/// Creates a root object of the active scene with a RectTransform, then places it under `parent`
/// (if given) with its anchored position at zero.
SceneObject& CreateUIObject(std::string name, Transform* parent = nullptr);

/// The object's RectTransform. A plain transform is replaced first when the object is still
/// free to change it (see SceneObject::ReplaceTransform); otherwise std::logic_error names it.
RectTransform& EnsureRectTransform(SceneObject& object);

}  // namespace engine
