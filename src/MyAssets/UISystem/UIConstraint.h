#pragma once
// UIConstraint: pins a UI element over a world object. Every frame the world position of Target,
// shifted by Offset (world units, x and y; no depth offset), is projected through the main camera
// found at creation, and the element's rect transform is moved to (screen x, screen y, depth) as
// a world position; on an overlay canvas that puts its pivot on the target's screen point. A
// target behind the camera projects mirrored with a negative depth and is followed all the same.
// Without a Target nothing moves. Without a main camera at creation the frame step faults (logged)
// while a Target is set. One projection and one position write a frame; nothing is allocated.

#include "engine/core/Camera.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeName.h"
#include "engine/ui/RectTransform.h"

class UIConstraint : public engine::Component {
public:
    ENGINE_OBJECT_TYPE(UIConstraint)

    engine::Ref<engine::Transform> Target;
    engine::Vector2 Offset;

    void VisitFields(engine::FieldVisitor& visitor) override;

private:
    void OnCreate() override;
    void OnFrame() override;
    void Place(const engine::Camera& camera);

    engine::Ref<engine::RectTransform> _root;
    engine::Ref<engine::RectTransform> _rect;
    engine::Ref<engine::Camera> _camera;
};
