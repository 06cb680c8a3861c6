/*
 * Gives scene objects a RectTransform in place of the transform they have, at creation or on
 * demand.
 */
#include "engine/ui/UIObjects.h"

#include "engine/core/Objects.h"

namespace engine {

SceneObject& CreateUIObject(std::string name, Transform* parent) {
    SceneObject& object = CreateObject(std::move(name));
    RectTransform& rect = object.ReplaceTransform<RectTransform>();
    if (parent)
        rect.SetParent(parent, false);
    // Set after parenting, so the zero offset applies under the new parent.
    rect.SetAnchoredPosition({0, 0});
    return object;
}

RectTransform& EnsureRectTransform(SceneObject& object) {
    if (auto* rect = dynamic_cast<RectTransform*>(&object.GetTransform()))
        return *rect;
    return object.ReplaceTransform<RectTransform>();
}

}  // namespace engine
