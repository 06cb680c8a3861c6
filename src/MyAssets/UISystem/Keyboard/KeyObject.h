#pragma once
// KeyObject: a spinning world pickup bound to one key code. From its start its model turns about
// the world Y axis, one turn every 2 s, without end. When any 2D hit shape enters its trigger, the
// pressed keys of its code are released, and the pickup shrinks to nothing over 0.2 s and is then
// destroyed.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeName.h"
#include "engine/input/KeyCode.h"

class KeyObject : public engine::Component {
public:
    ENGINE_OBJECT_TYPE(KeyObject)

    void VisitFields(engine::FieldVisitor& visitor) override;

private:
    void OnStart() override;
    void OnTriggerEnter2D(engine::HitShape2D& other) override;

    engine::KeyCode _keyCode = engine::KeyCode::None;
    engine::Ref<engine::SceneObject> _keyObject;
};
