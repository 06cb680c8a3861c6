#pragma once
// A base for scene components of which one instance is wanted for the whole run. A type X derives
// from Singleton<X>. Instance finds the instance in the loaded scenes or creates it on demand, on a
// new root object named "<qualified type name> (Singleton)"; the instance's object is kept across
// scene loads. Of several X objects, the one whose creation step runs first stays; the others
// destroy their objects in their creation steps (released at the end of the frame).
//
// The stored instance is a weak reference: once its object is destroyed, the next Instance looks
// it up or creates it again. The creation step is final; a subclass's own creation step goes in
// OnInstanceCreate, which runs only for the instance that stays.

#include <string>

#include "engine/core/Objects.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeName.h"

template <class T>
class Singleton : public engine::Component {
public:
    Singleton() = default;

    static T& Instance() {
        if (!instance)
            instance = engine::FindFirst<T>();
        if (!instance) {
            engine::SceneObject& object = engine::CreateObject(std::string());
            T& component = object.AddComponent<T>();
            instance = component;
            object.SetName(std::string(engine::TypeName<T>()) + " (Singleton)");
            engine::KeepAcrossLoads(object);
        }
        return *instance;
    }

protected:
    void OnCreate() final {
        if (instance && static_cast<engine::Component*>(instance.TryGet()) != this) {
            engine::Destroy(Owner());
            return;
        }
        instance = engine::Ref<T>(dynamic_cast<T*>(this));
        engine::KeepAcrossLoads(Owner());
        OnInstanceCreate();
    }
    /// The subclass's creation step, for the instance that stays.
    virtual void OnInstanceCreate() {}

private:
    static inline engine::Ref<T> instance;
};
