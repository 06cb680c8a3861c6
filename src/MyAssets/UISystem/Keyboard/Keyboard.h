#pragma once
// Keyboard: the hub of an on-screen key set. OnKeyClicked carries the key code of every key click
// (pushed synchronously, to subscribers in subscription order); KeyType is the mode, read afresh
// at each click:
//   ResetOther    a click presses the keys of the clicked letter and releases every other key;
//   PressedOther  a click presses the released keys of the clicked letter; pressed keys stay
//                 pressed until a KeyObject of their letter or game code releases them.

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/TypeName.h"
#include "engine/input/KeyCode.h"
#include "engine/rx/Subject.h"

enum class KeyType : std::int32_t { ResetOther = 0, PressedOther = 1 };

class Keyboard : public engine::Component {
public:
    ENGINE_OBJECT_TYPE(Keyboard)

    engine::rx::Subject<engine::KeyCode> OnKeyClicked;
    ::KeyType KeyType = ::KeyType::ResetOther;

    void VisitFields(engine::FieldVisitor& visitor) override;
};
