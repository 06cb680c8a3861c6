#include "MyAssets/CombatPack/Sample/ShootingTarget.h"

#include <algorithm>

#include "MyAssets/CombatPack/Ammo/Ammo.h"
#include "MyAssets/CombatPack/Health/GaugeBar.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/HitShape.h"

void ShootingTarget::OnStart() {
    GaugeBar& bar = *_bar;  // faults before the gauge exists, so no stream outlives a bad start
    _gauge = std::make_unique<Gauge>(_health, _health);
    // The streams end with the gauge, which this component owns: no subscription outlives it.
    _gauge->Current.Subscribe([this, &bar](int32_t current) { bar.UpdateBar(current, _gauge->Max.Value()); });
    _gauge->OnZero().Subscribe([this](int32_t) {
        if (!_down)
            engine::Log::Info(std::string(Owner().Name()) + ": down");
        _down = true;
    });
}

void ShootingTarget::OnTriggerEnter(engine::HitShape& other) {
    auto bullet = other.GetComponent<Ammo>();
    if (!bullet || !_gauge)
        return;
    bullet->Release();
    _gauge->Current.SetValue(std::max(0, _gauge->Current.Value() - _damage));
}

void ShootingTarget::VisitFields(engine::FieldVisitor& v) {
    Component::VisitFields(v);
    v("_bar", _bar);
    v("_health", _health);
    v("_damage", _damage);
}
