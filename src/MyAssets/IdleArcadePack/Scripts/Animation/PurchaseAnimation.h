#pragma once
// PurchaseAnimation: the visible side of a pay-to-unlock pad. Its text shows the units still to pay;
// each Consume() (bound in the scene, typically to the _onUse of a consumer on the pad) pays one
// unit and tweens the fill image to the share paid in 0.1 s. The pad grows to 1.5 while a hit shape
// tagged "Player" is inside and returns to 1 when it leaves. The call that pays the last unit
// activates the target with a punch, shrinks the pad to nothing in 0.1 s and removes, at once, the
// pad's ResourceInput and this component; the pad's object stays at scale 0.
//
// A price of 0 is paid from the start. A negative price cannot be reached by counting up; the start
// step logs it as an error naming the pad and treats it as 0, so the pad never counts below zero.

#include <string>

#include "engine/core/Component.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextLabel.h"

class PurchaseAnimation : public engine::Component {
public:
    ENGINE_OBJECT_TYPE(PurchaseAnimation)

    void Consume();
    bool IsPaid() const { return _current == _price; }

    void VisitFields(engine::FieldVisitor& v) override;

protected:
    int32_t _price = 0;
    int32_t _current = 0;
    engine::Ref<engine::TextLabel> _text;

private:
    void OnStart() override;
    void OnTriggerEnter(engine::HitShape& other) override;
    void OnTriggerExit(engine::HitShape& other) override;

    engine::Ref<engine::SceneObject> _target;
    engine::Ref<engine::Image> _slider;
};
