#pragma once
// engine::CanvasGroup: settings applied to its object's graphics and selectables and to those of
// every object under it:
//   Alpha           multiplies the drawn alpha (groups above multiply in as well);
//   Interactable    false makes every selectable under it not interactable;
//   BlocksRaycasts  false makes the UI raycast pass through every graphic under it.
// IgnoreParentGroups stops the groups above this one from applying here and below.

#include "engine/core/Component.h"
#include "engine/core/TypeName.h"

namespace engine {

class SceneObject;

class CanvasGroup : public Component {
public:
    ENGINE_OBJECT_TYPE(CanvasGroup)

    float Alpha() const { return _alpha; }
    /// Clamped to 0..1; the graphics under the group are drawn again with it.
    void SetAlpha(float alpha);
    bool Interactable = true;
    bool BlocksRaycasts = true;
    bool IgnoreParentGroups = false;

    /// What the enabled groups at and above `object` give it.
    static float AlphaFor(const SceneObject& object);
    static bool AllowsInteraction(const SceneObject& object);
    static bool AllowsRaycasts(const SceneObject& object);

    void VisitFields(FieldVisitor& visitor) override;

protected:
    void OnEnable() override { MarkGraphicsDirty(); }
    void OnDisable() override { MarkGraphicsDirty(); }

private:
    void MarkGraphicsDirty();

    float _alpha = 1;
};

}  // namespace engine
