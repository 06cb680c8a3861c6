#pragma once
// engine::kit::PooledObject: the base of components whose objects the pooled-object manager hands
// out and takes back (PooledObjectManager.h). Its return rule: once an instance has been out for
// Lifetime seconds of scaled game time (counted from its activation by its own frame steps) it
// releases itself. Release deactivates the object and puts it back among its template's waiting
// instances; an object that no manager made is only deactivated.
//
// Subclasses that override OnEnable or OnFrame call the base step.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine::kit {

class PooledObjectManager;

class PooledObject : public Component {
public:
    ENGINE_OBJECT_TYPE(PooledObject)

    /// Seconds an instance stays out before it returns on its own; 0 or less: until Release.
    float Lifetime = 0;

    /// Deactivates the object and returns it to its template's pool; nothing for one already
    /// inactive.
    void Release();
    /// Scaled seconds since the instance was last activated.
    float Age() const { return _age; }
    /// The template this instance was copied from; none for an object no manager made.
    Ref<PooledObject> Template() const { return _template; }

    void VisitFields(FieldVisitor& v) override;

protected:
    void OnEnable() override;
    void OnFrame() override;

private:
    friend class PooledObjectManager;
    Ref<PooledObject> _template;
    float _age = 0;
};

}  // namespace engine::kit
