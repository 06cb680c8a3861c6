/*
 * Joins pointer input to physics: a raycaster registered during static initialization passes
 * events to the current runtime's picker, which turns a press on a hit shape into a message to the
 * object's components and then a signal.
 */
#include "engine/kit/PhysicsPicker.h"

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/input/InputService.h"
#include "engine/physics/Physics.h"

namespace engine {
namespace {

// The engine links this module whole, so every program's input services get the picker.
[[maybe_unused]] const bool registered = InputService::RegisterStandardRaycaster(
    RaycastPriority::Physics, [](const PointerEvent& event) { return PhysicsPicker::Current().Pick(event); });

}  // namespace

PhysicsPicker& PhysicsPicker::Current() {
    return Runtime::Current().Service<PhysicsPicker>();
}

bool PhysicsPicker::Pick(const PointerEvent& event) {
    // Any other phase is left unconsumed and costs no physics query.
    if (event.Phase != PointerPhase::Down)
        return false;
    const Ref<HitShape> shape = Physics::PickShape(event.Position);
    if (!shape)
        return false;
    SceneObject& object = shape->Owner();
    object.SendShapePointerDown();
    ShapePressed.Emit(object);
    return true;
}

}  // namespace engine
