#pragma once
// The arcade sample's target: a gauge of _health points shown on a GaugeBar. Each pooled bullet
// (Ammo) whose hit shape enters the target's trigger volume goes back to its pool and takes
// _damage points, never below zero; the bar follows every change of the gauge, and its first
// reach of zero logs "NAME: down". A missing bar faults the start step with
// engine::MissingReferenceError.

#include <memory>

#include "MyAssets/CombatPack/Health/Gauge.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class GaugeBar;

class ShootingTarget : public engine::Component {
public:
    ENGINE_OBJECT_TYPE(ShootingTarget)

    /// The target's gauge; none before the start step.
    Gauge* Health() const { return _gauge.get(); }

    void VisitFields(engine::FieldVisitor& v) override;

private:
    void OnStart() override;
    void OnTriggerEnter(engine::HitShape& other) override;

    engine::Ref<GaugeBar> _bar;
    int32_t _health = 10;
    int32_t _damage = 1;
    std::unique_ptr<Gauge> _gauge;
    bool _down = false;
};
