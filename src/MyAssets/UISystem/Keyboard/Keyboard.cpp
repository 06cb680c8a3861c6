/*
 * Serializes the mode alone; the click stream OnKeyClicked is not stored.
 */
#include "MyAssets/UISystem/Keyboard/Keyboard.h"

#include "engine/core/TypeRegistry.h"

ENGINE_REGISTER_TYPE(Keyboard);

void Keyboard::VisitFields(engine::FieldVisitor& visitor) {
    Component::VisitFields(visitor);
    visitor("KeyType", KeyType);
}
