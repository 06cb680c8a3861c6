#pragma once
// KeyButton: one on-screen key, labelled with one letter. A click publishes the key's code on the
// scene's Keyboard; the key listens to the Keyboard and keeps IsPressed (see Keyboard.h for the
// modes). Every value of IsPressed, the one at creation included, colours the key's image
// (_onPressed or _onReleased) and gives it a scale punch (0.25 each way, 0.2 s, vibrato 1,
// elasticity 1) after killing the tweens of its transform.
//
// GetKeyCode is computed from the label at every call: a label that is not exactly one UTF-16
// unit long gives None, a letter A to Z its key code, a digit its numeric code; any other
// character gives None.
// Needs, at creation, a Keyboard in the scene and a UI image on its own object; without either the
// creation step faults and the key stays inert. The key's subscriptions end when it is destroyed.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeName.h"
#include "engine/input/KeyCode.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/rx/Subscription.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"

class Keyboard;

class KeyButton : public engine::Component, public engine::IPointerClickHandler {
public:
    ENGINE_OBJECT_TYPE(KeyButton)

    engine::rx::ReactiveProperty<bool> IsPressed{false};

    engine::KeyCode GetKeyCode() const;
    /// Publishes GetKeyCode() when the label is one character long.
    void OnPointerClick(const engine::UIPointerEvent& event) final;

    void VisitFields(engine::FieldVisitor& visitor) override;

private:
    void OnCreate() override;
    void OnDestroy() override;
    void FindParts();
    bool HasOneCharacterLabel() const;

    engine::Ref<engine::Image> _image;
    engine::Ref<engine::TextLabel> _text;
    engine::Ref<Keyboard> _keyboard;
    engine::Color _onPressed = engine::Color::White();
    engine::Color _onReleased = engine::Color::White();
    engine::rx::Subscription _pressOther, _resetOther, _pressed;
};
