/*
 * Fires a weapon in volleys on a countdown, at most one shot a frame, and logs when the bullet
 * pool has grown.
 */
#include "MyAssets/CombatPack/Sample/AutoFire.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/kit/PooledObjectManager.h"

void AutoFire::OnFrame() {
    _wait -= engine::Time::DeltaTime();
    if (_wait > 0)
        return;
    Weapon& weapon = *_weapon;
    const Ammo& bullet = *_bullet;
    weapon.Shot();
    ++_shot;
    // Adding to the remainder carries a late frame's overshoot forward: at -0.02 with a spacing of
    // 0.1, the next wait is 0.08.
    _wait += _shot < _volley ? _spacing : _rest;
    if (_shot >= _volley)
        _shot = 0;
    const int made = engine::kit::PooledObjectManager::Current().InstanceCount(bullet);
    // Logs new highest counts only, not every shot.
    if (made > _made) {
        _made = made;
        engine::Log::Info("Bullet pool: " + std::to_string(made) + " made");
    }
}

void AutoFire::VisitFields(engine::FieldVisitor& v) {
    Component::VisitFields(v);
    v("_weapon", _weapon);
    v("_bullet", _bullet);
    v("_volley", _volley);
    v("_spacing", _spacing);
    v("_rest", _rest);
}
