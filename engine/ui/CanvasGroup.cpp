/*
 * Answers what the groups above an object give it by walking up the parents on each query, with
 * nothing cached per object. Alpha multiplies along the walk, while the two permissions stop at
 * the first group that refuses. Changes of alpha, and enabling or disabling a group, mark the
 * graphics below for a rebuild.
 */
#include "engine/ui/CanvasGroup.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Graphic.h"

namespace engine {

ENGINE_REGISTER_TYPE(CanvasGroup);

namespace {

// Walks the enabled groups from `object` up, stopping after one that ignores its parents.
template <class Visit>
void ForEachGroup(const SceneObject& object, Visit&& visit) {
    for (const Transform* node = &object.GetTransform(); node; node = node->Parent()) {
        const Ref<CanvasGroup> group = node->Owner().GetComponent<CanvasGroup>();
        // A disabled group is passed over entirely, so its IgnoreParentGroups does not end the
        // walk either.
        if (!group || !group->IsActiveAndEnabled())
            continue;
        if (!visit(*group) || group->IgnoreParentGroups)
            return;
    }
}

// Covers the whole subtree, inactive objects and those under a group that ignores its parents
// included.
void MarkUnder(Transform& node) {
    for (const auto& component : node.Owner().Components()) {
        if (auto* graphic = dynamic_cast<Graphic*>(component.get()))
            graphic->SetVerticesDirty();
    }
    for (Transform* child : node.Children())
        MarkUnder(*child);
}

}  // namespace

void CanvasGroup::SetAlpha(float alpha) {
    // Clamping before the comparison means that setting 1.5 on a group already at 1 dirties
    // nothing.
    alpha = std::clamp(alpha, 0.0f, 1.0f);
    if (alpha == _alpha)
        return;
    _alpha = alpha;
    MarkGraphicsDirty();
}

float CanvasGroup::AlphaFor(const SceneObject& object) {
    float alpha = 1;
    ForEachGroup(object, [&](const CanvasGroup& group) {
        // Two nested groups at 0.5 give 0.25.
        alpha *= group.Alpha();
        return true;
    });
    return alpha;
}

bool CanvasGroup::AllowsInteraction(const SceneObject& object) {
    bool allowed = true;
    ForEachGroup(object, [&](const CanvasGroup& group) {
        // Plain assignment is enough: a false ends the walk, so it cannot be overwritten by a
        // group further up.
        allowed = group.Interactable;
        return allowed;
    });
    return allowed;
}

bool CanvasGroup::AllowsRaycasts(const SceneObject& object) {
    bool allowed = true;
    ForEachGroup(object, [&](const CanvasGroup& group) {
        allowed = group.BlocksRaycasts;
        return allowed;
    });
    return allowed;
}

void CanvasGroup::MarkGraphicsDirty() {
    MarkUnder(GetTransform());
}

void CanvasGroup::VisitFields(FieldVisitor& visitor) {
    Component::VisitFields(visitor);
    visitor("Alpha", _alpha);
    visitor("Interactable", Interactable);
    visitor("BlocksRaycasts", BlocksRaycasts);
    visitor("IgnoreParentGroups", IgnoreParentGroups);
    // Loading writes the field directly, bypassing SetAlpha, so the range is enforced again here.
    if (visitor.IsLoading())
        _alpha = std::clamp(_alpha, 0.0f, 1.0f);
}

}  // namespace engine
