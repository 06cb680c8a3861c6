#pragma once
// WorkplaceUI: shows _activeUI while a hit shape tagged "Player" is inside its trigger volume and
// _unactiveUI otherwise, and grows its own object to 1.5 (back to 1 on leaving) in 0.2 s. Every
// "Player" entry and exit switches, so with two such shapes inside the first to leave switches back.

#include "engine/core/Component.h"

class WorkplaceUI : public engine::Component {
public:
    ENGINE_OBJECT_TYPE(WorkplaceUI)

    void VisitFields(engine::FieldVisitor& v) override;

protected:
    void OnTriggerEnter(engine::HitShape& other) override;
    void OnTriggerExit(engine::HitShape& other) override;

    engine::Ref<engine::SceneObject> _user;

private:
    engine::Ref<engine::SceneObject> _activeUI;
    engine::Ref<engine::SceneObject> _unactiveUI;
};
