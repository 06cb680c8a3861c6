/*
 * A touch releases the matching keys at once by writing their IsPressed directly, without a click
 * on the Keyboard, while the pickup itself lives on until its shrink tween completes.
 */
#include "MyAssets/UISystem/Keyboard/KeyObject.h"

#include "MyAssets/UISystem/Keyboard/KeyButton.h"
#include "engine/core/Objects.h"
#include "engine/core/TypeRegistry.h"
#include "engine/tween/TransformTweens.h"

ENGINE_REGISTER_TYPE(KeyObject);

void KeyObject::OnStart() {
    // Linear easing keeps the turning speed constant where one loop joins the next.
    engine::tween::Rotate(_keyObject->GetTransform(), {0, 360, 0}, 2, engine::RotateMode::Fast)
        .SetRelative()
        .SetEase(engine::Ease::Linear)
        .SetLoops(-1);
}

void KeyObject::OnTriggerEnter2D(engine::HitShape2D&) {
    for (const engine::Ref<KeyButton>& key : engine::FindAll<KeyButton>()) {
        // Inactive or disabled keys are passed over and keep their pressed state.
        if (key && key->IsActiveAndEnabled() && key->GetKeyCode() == _keyCode && key->IsPressed.Value())
            key->IsPressed.SetValue(false);
    }
    // The callback runs after this method has returned, so it tests a reference in case the object
    // is already gone.
    const engine::Ref<engine::SceneObject> self(Owner());
    engine::tween::Scale(GetTransform(), engine::Vector3{0, 0, 0}, 0.2f).OnComplete([self] {
        if (self)
            engine::Destroy(*self);
    });
}

void KeyObject::VisitFields(engine::FieldVisitor& visitor) {
    Component::VisitFields(visitor);
    visitor("_keyCode", _keyCode);
    visitor("_keyObject", _keyObject);
}
