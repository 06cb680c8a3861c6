/*
 * Keeps a toggle's state, its check mark and the other toggles of its group in step. Clicks and
 * submits pass through FlipByUser, which applies the user's restrictions, while code calls the
 * setters directly; both end in Set. When a toggle turns on, Set hands over to the group, which
 * calls SetIsOn(false) on the others. Those calls do not come back to the group, because Set
 * notifies it only for a toggle that is on.
 */
#include "engine/ui/Toggle.h"

#include <algorithm>

#include "engine/core/TypeRegistry.h"
#include "engine/ui/Graphic.h"

namespace engine {

ENGINE_REGISTER_TYPE(ToggleGroup);
ENGINE_REGISTER_TYPE(Toggle);

void ToggleGroup::NotifyToggleOn(Toggle& on) {
    // Copied: a listener may move toggles between groups.
    const std::vector<Ref<Toggle>> toggles = _toggles;
    for (const Ref<Toggle>& toggle : toggles) {
        if (toggle && toggle.Raw() != &on)
            toggle->SetIsOn(false);
    }
}

bool ToggleGroup::AnyTogglesOn() const {
    return std::ranges::any_of(_toggles, [](const Ref<Toggle>& t) { return t && t->IsOn(); });
}

// Repeated registration is harmless: a toggle given its group before creation registers in
// SetGroup and again in OnSelectableCreate, yet is listed once.
void ToggleGroup::Register(Toggle& toggle) {
    if (std::ranges::none_of(_toggles, [&](const Ref<Toggle>& t) { return t.Raw() == &toggle; }))
        _toggles.emplace_back(toggle);
}

// Also drops entries whose reference has become empty.
void ToggleGroup::Unregister(Toggle& toggle) {
    std::erase_if(_toggles, [&](const Ref<Toggle>& t) { return !t || t.Raw() == &toggle; });
}

void ToggleGroup::VisitFields(FieldVisitor& visitor) {
    Component::VisitFields(visitor);
    visitor("AllowSwitchOff", AllowSwitchOff);
}

Toggle::~Toggle() {
    if (_group)
        _group->Unregister(*this);
}

void Toggle::OnSelectableCreate() {
    if (_group)
        _group->Register(*this);
    ShowCheckMark();
}

// Leaves the old group before joining the new one, so the toggle is not listed in both. A toggle
// that arrives on switches the new group's others off.
void Toggle::SetGroup(Ref<ToggleGroup> group) {
    if (_group)
        _group->Unregister(*this);
    _group = std::move(group);
    if (_group) {
        _group->Register(*this);
        if (_isOn)
            _group->NotifyToggleOn(*this);
    }
}

void Toggle::SetIsOn(bool value) {
    Set(value, true);
}

// Silences this toggle's event alone; toggles the group switches off as a result still raise
// theirs.
void Toggle::SetIsOnWithoutNotify(bool value) {
    Set(value, false);
}

void Toggle::Set(bool value, bool notify) {
    if (value == _isOn)
        return;
    // Stored before the group is told, so listeners of the other toggles already see this one on.
    // Its own event comes last.
    _isOn = value;
    ShowCheckMark();
    if (_isOn && _group)
        _group->NotifyToggleOn(*this);
    if (notify)
        OnValueChanged.Emit(_isOn);
}

void Toggle::FlipByUser() {
    if (!IsActive() || !IsInteractable())
        return;
    // A group that does not allow switching off keeps its on toggle on.
    if (_isOn && _group && !_group->AllowSwitchOff)
        return;
    SetIsOn(!_isOn);
}

void Toggle::OnPointerClick(const UIPointerEvent& event) {
    if (event.IsPrimary())
        FlipByUser();
}

void Toggle::OnSubmit() {
    FlipByUser();
}

void Toggle::ShowCheckMark() {
    if (CheckMark)
        CheckMark->SetEnabled(_isOn);
}

void Toggle::VisitFields(FieldVisitor& visitor) {
    Selectable::VisitFields(visitor);
    visitor("IsOn", _isOn);
    visitor("CheckMark", CheckMark);
    visitor("Group", _group);
}

}  // namespace engine
