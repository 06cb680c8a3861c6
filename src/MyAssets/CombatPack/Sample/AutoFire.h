#pragma once
// The arcade sample's trigger finger: fires _weapon in volleys of _volley shots, _spacing seconds
// apart, with _rest seconds between volleys (scaled time). So that a run shows the pool at work,
// it logs "Bullet pool: N made" whenever the pool of _bullet (the weapon's template) has made more
// instances than before; once every bullet of a volley comes back in time, no volley logs again.
// A missing weapon or bullet faults the frame step with engine::MissingReferenceError.

#include "MyAssets/CombatPack/Ammo/Ammo.h"
#include "MyAssets/CombatPack/Weapon/Weapon.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class AutoFire : public engine::Component {
public:
    ENGINE_OBJECT_TYPE(AutoFire)

    void VisitFields(engine::FieldVisitor& v) override;

private:
    void OnFrame() override;

    engine::Ref<Weapon> _weapon;
    engine::Ref<Ammo> _bullet;
    int32_t _volley = 5;
    float _spacing = 0.1f;  // seconds
    float _rest = 1.5f;     // seconds
    float _wait = 0;        // until the next shot
    int32_t _shot = 0;      // shots of the current volley
    int _made = 0;          // pool instances last logged
};
