#pragma once
// engine::Button: a selectable that raises OnClick when clicked (a primary-pointer click) or
// submitted while active and interactable. OnClick is scene-bindable (CallbackList).
//
// OnPointerClick is overridable: a subclass may act before or after the base handling, or instead
// of it.

#include "engine/core/CallbackList.h"
#include "engine/core/TypeName.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler, public ISubmitHandler {
public:
    ENGINE_OBJECT_TYPE(Button)

    CallbackList<> OnClick;

    void OnPointerClick(const UIPointerEvent& event) override;
    void OnSubmit() override;

    void VisitFields(FieldVisitor& visitor) override;

private:
    void Press();
};

}  // namespace engine
