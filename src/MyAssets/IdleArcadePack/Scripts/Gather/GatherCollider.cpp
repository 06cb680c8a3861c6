/*
 * Turns nearness to a resource spot into repeated tool swings. The trigger handlers keep _spot up
 * to date, and the frame step counts time while that spot can be gathered, then sets an animator
 * trigger.
 */
#include "MyAssets/IdleArcadePack/Scripts/Gather/GatherCollider.h"

#include <stdexcept>

#include "MyAssets/IdleArcadePack/Scripts/Carry/ResourceContainer.h"
#include "MyAssets/IdleArcadePack/Scripts/Gather/ResourceSpot.h"
#include "engine/anim/Animator.h"
#include "engine/core/Enum.h"
#include "engine/physics/HitShape.h"

void GatherCollider::OnStart() {
    _timer.emplace(_time, false);
}

void GatherCollider::OnTriggerEnter(engine::HitShape& other) {
    if (auto spot = other.Owner().GetComponent<ResourceSpot>())
        _spot = spot;
}

void GatherCollider::OnTriggerExit(engine::HitShape& other) {
    // The comparison matters when spots overlap: after entering A and then B, leaving A must not
    // forget B.
    if (_spot && other.Owner().GetComponent<ResourceSpot>() == _spot)
        _spot = nullptr;
}

void GatherCollider::OnFrame() {
    // The null test comes first because IsSpent needs a live spot. Returning before the timer
    // update is what freezes the count.
    if (!_spot || _spot->IsSpent() || _container->IsFull())
        return;
    _timer->Update();
    if (!_timer->IsEnd())
        return;
    // Restarted ahead of the lookups, so the count has begun again even when one of them throws.
    _timer->TotalTime = 0;
    auto animator = GetTransform().Root().Owner().GetComponentInChildren<engine::Animator>();
    const auto trigger = _toolAnimation.find(_spot->GatheringTool);
    if (!animator)
        throw std::runtime_error(ToString() + ": no animator under " +
                                 std::string(GetTransform().Root().Owner().Name()));
    if (trigger == _toolAnimation.end()) {
        throw std::out_of_range(ToString() + ": _toolAnimation has no trigger for " +
                                std::string(engine::EnumName(_spot->GatheringTool)));
    }
    animator->SetTrigger(trigger->second);
}

void GatherCollider::VisitFields(engine::FieldVisitor& v) {
    Component::VisitFields(v);
    v("_container", _container);
    v("_time", _time);
    v("_toolAnimation", _toolAnimation);
}
