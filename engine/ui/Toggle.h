#pragma once
// engine::Toggle: a selectable with an on/off state. A primary-pointer click or a submit while
// active and interactable flips it; the check-mark graphic is enabled exactly while it is on.
// Setting the state raises OnValueChanged with the new state (SetIsOnWithoutNotify does not);
// setting the state it already has raises nothing.
//
// In a ToggleGroup at most one toggle is on: switching one on switches the others off (each
// raising its event), and unless the group allows switching off, the on toggle cannot be switched
// off by a click.
//
// OnPointerClick is overridable: a subclass may act before or after the base handling, or instead
// of it.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Signal.h"
#include "engine/core/TypeName.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Graphic;
class Toggle;

class ToggleGroup : public Component {
public:
    ENGINE_OBJECT_TYPE(ToggleGroup)

    bool AllowSwitchOff = false;

    /// Switches off every toggle of the group but `on`.
    void NotifyToggleOn(Toggle& on);
    bool AnyTogglesOn() const;
    void Register(Toggle& toggle);
    void Unregister(Toggle& toggle);

    void VisitFields(FieldVisitor& visitor) override;

private:
    std::vector<Ref<Toggle>> _toggles;
};

class Toggle : public Selectable, public IPointerClickHandler, public ISubmitHandler {
public:
    ENGINE_OBJECT_TYPE(Toggle)
    ~Toggle() override;

    bool IsOn() const { return _isOn; }
    void SetIsOn(bool value);
    void SetIsOnWithoutNotify(bool value);

    Ref<engine::Graphic> CheckMark;
    Ref<ToggleGroup> Group() const { return _group; }
    void SetGroup(Ref<ToggleGroup> group);

    Signal<bool> OnValueChanged;

    void OnPointerClick(const UIPointerEvent& event) override;
    void OnSubmit() override;

    void VisitFields(FieldVisitor& visitor) override;

protected:
    void OnSelectableCreate() override;

private:
    void Set(bool value, bool notify);
    void FlipByUser();
    void ShowCheckMark();

    bool _isOn = false;
    Ref<ToggleGroup> _group;
};

}  // namespace engine
