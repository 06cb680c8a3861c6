/*
 * Ties one key to its keyboard through three subscriptions made in the creation step. A click goes
 * out on OnKeyClicked and comes back to each subscribed key, the clicked one included, where the
 * filter for the current mode decides whether IsPressed is set. The third subscription turns
 * IsPressed into colour and movement, so code that changes the state need not touch the image.
 */
#include "MyAssets/UISystem/Keyboard/KeyButton.h"

#include <stdexcept>

#include "MyAssets/UISystem/Keyboard/Keyboard.h"
#include "engine/core/Objects.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/tween/TransformTweens.h"

ENGINE_REGISTER_TYPE(KeyButton);

engine::KeyCode KeyButton::GetKeyCode() const {
    if (!HasOneCharacterLabel())
        return engine::KeyCode::None;
    try {
        return engine::ParseKeyCode(_text->Text());
    } catch (const std::invalid_argument&) {
        return engine::KeyCode::None;  // lower-case letters, punctuation, spaces
    }
}

bool KeyButton::HasOneCharacterLabel() const {
    // The length counts UTF-16 units, so a single emoji outside the basic plane counts as two and
    // is refused.
    return _text && _text->Utf16Length() == 1;
}

void KeyButton::FindParts() {
    _image = GetComponent<engine::Image>();
    _keyboard = engine::FindFirst<Keyboard>();
    _text = GetComponentInChildren<engine::TextLabel>();
}

void KeyButton::OnCreate() {
    FindParts();
    // Both references are resolved before the first subscription, so a missing keyboard or image
    // faults with nothing half connected.
    Keyboard& keyboard = *_keyboard;
    engine::Image& image = *_image;
    // The listeners hold a reference to the key: a key destroyed before its keyboard is skipped
    // until its subscriptions end in its destroy step.
    const engine::Ref<KeyButton> self(*this);
    const engine::Ref<Keyboard> board = _keyboard;
    // Keys that are already pressed are filtered out, so clicking them again in this mode sets no
    // value.
    _pressOther = keyboard.OnKeyClicked
                      .Where([self, board](const engine::KeyCode& code) {
                          return self && board && board->KeyType == KeyType::PressedOther &&
                                 code == self->GetKeyCode() && !self->IsPressed.Value();
                      })
                      .Subscribe([self](const engine::KeyCode&) { self->IsPressed.SetValue(true); });
    // Sets a value on the matching and the other keys alike: after a click on A, an A key gets
    // true and a B key false.
    _resetOther = keyboard.OnKeyClicked
                      .Where([self, board](const engine::KeyCode&) {
                          return self && board && board->KeyType == KeyType::ResetOther;
                      })
                      .Subscribe([self](const engine::KeyCode& code) {
                          self->IsPressed.SetValue(code == self->GetKeyCode());
                      });
    const engine::Ref<engine::Image> shown(image);
    _pressed = IsPressed.Subscribe([self, shown](const bool& pressed) {
        shown->SetColor(pressed ? self->_onPressed : self->_onReleased);
        engine::Transform& t = self->GetTransform();
        // Ends a punch that is still running, so that two tweens never drive the scale together.
        engine::tween::KillTweensOf(t, false);
        engine::tween::PunchScale(t, {0.25f, 0.25f, 0.25f}, 0.2f, 1, 1);
    });
}

void KeyButton::OnDestroy() {
    _pressOther.Dispose();
    _resetOther.Dispose();
    _pressed.Dispose();
}

void KeyButton::OnPointerClick(const engine::UIPointerEvent&) {
    // A label such as "Shift" publishes nothing, while a single character without a key code still
    // publishes None.
    if (!HasOneCharacterLabel())
        return;
    _keyboard->OnKeyClicked.OnNext(GetKeyCode());
}

void KeyButton::VisitFields(engine::FieldVisitor& visitor) {
    Component::VisitFields(visitor);
    visitor("_onPressed", _onPressed);
    visitor("_onReleased", _onReleased);
}
