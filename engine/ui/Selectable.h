#pragma once
// engine::Selectable: the base of pressable UI elements (buttons, toggles, sliders). It shows its
// state on a target graphic by tint: the graphic's own colour (as it was when the selectable was
// created) times NormalColor, PressedColor while a pointer is down on it, or DisabledColor while
// it is not interactable.
//
// Interactable: the selectable's own flag, and every canvas group above allowing interaction.
// Steps: the creation, start, pointer-down and pointer-up steps are the selectable's own (final);
// subclasses add to them in the On*Selectable* hooks, which run after the base step. The pressed
// state is entered only while the selectable is active and interactable; the hooks run either way.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/EventHandlers.h"

namespace engine {

class Graphic;

class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler {
public:
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool value);
    /// Active and enabled.
    bool IsActive() const { return IsActiveAndEnabled(); }
    /// The own flag and the canvas groups above.
    bool IsInteractable() const;
    bool IsPressed() const { return _pressed; }

    Ref<Graphic> TargetGraphic;
    Color NormalColor = Color::White();
    Color PressedColor{0.78f, 0.78f, 0.78f, 1};
    Color DisabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    void OnPointerDown(const UIPointerEvent& event) final;
    void OnPointerUp(const UIPointerEvent& event) final;

    void VisitFields(FieldVisitor& visitor) override;

protected:
    void OnCreate() final;
    void OnStart() final;
    void OnEnable() override { UpdateVisualState(); }

    virtual void OnSelectableCreate() {}
    virtual void OnSelectableStart() {}
    virtual void OnSelectablePointerDown(const UIPointerEvent& event) { (void)event; }
    virtual void OnSelectablePointerUp(const UIPointerEvent& event) { (void)event; }

    /// Applies the tint of the current state to the target graphic.
    void UpdateVisualState();

private:
    bool _interactable = true;
    bool _pressed = false;
    Color _baseColor = Color::White();
    bool _baseColorTaken = false;
};

}  // namespace engine
