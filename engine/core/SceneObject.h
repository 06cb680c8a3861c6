#pragma once
// engine::SceneObject: a named object of a scene with a tag, a layer, an active flag, a transform
// and components. It owns its components; its scene owns it. Game code refers to scene objects
// through Ref<SceneObject> and never deletes them: Destroy (Objects.h) removes them at the end of
// the frame, and every Ref to them is absent at once.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeName.h"

namespace engine {

class Component;
class Transform;
class Scene;
class HitShape;
class HitShape2D;

class SceneObject final : public Object {
public:
    ENGINE_OBJECT_TYPE(SceneObject)

    /// Use Scene::CreateObject or engine::CreateObject.
    SceneObject(std::string name, Scene& scene);
    ~SceneObject() override;

    Transform& GetTransform() const { return *_transform; }
    Scene& GetScene() const { return *_scene; }

    const std::string& Tag() const { return _tag; }
    void SetTag(std::string tag) { _tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return _tag == tag; }

    /// Layer number 0..31 (Layers.h names them).
    int Layer() const { return _layer; }
    void SetLayer(int layer);

    bool ActiveSelf() const { return _activeSelf; }
    /// Cached: valid until any object's activation or parent changes (see docs/architecture.md).
    bool ActiveInHierarchy() const;
    /// Activating runs pending creation steps; deactivating stops the timed routines of every
    /// component here and below.
    void SetActive(bool active);

    /// Adds a component; its creation step runs inside the call when the object is active
    /// (and not part of a scene still being constructed).
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *component;
        Attach(std::move(component));
        return ref;
    }
    void Attach(std::unique_ptr<Component> component);

    /// Replaces the plain transform with a new one of type T, a Transform subclass such as
    /// engine::RectTransform, keeping its local values, parent and children. Meant for objects
    /// being built (before their scene or template copy is handed to the runtime); the old
    /// transform is released at once, so Refs to it go absent.
    template <class T>
    T& ReplaceTransform() {
        auto transform = std::make_unique<T>();
        T& ref = *transform;
        SwapTransform(std::move(transform));
        return ref;
    }
    void SwapTransform(std::unique_ptr<Transform> replacement);

    /// Live components in the order added (the transform first).
    const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }

    template <class T>
    Ref<T> GetComponent() const {
        for (const auto& c : _components) {
            if (c->IsAlive()) {
                if (auto* t = dynamic_cast<T*>(c.get()))
                    return Ref<T>(t);
            }
        }
        return {};
    }
    template <class T>
    std::vector<Ref<T>> GetComponents() const {
        std::vector<Ref<T>> found;
        for (const auto& c : _components) {
            if (c->IsAlive()) {
                if (auto* t = dynamic_cast<T*>(c.get()))
                    found.emplace_back(t);
            }
        }
        return found;
    }
    /// Self first, then depth-first through the children; active objects only.
    template <class T>
    Ref<T> GetComponentInChildren(bool includeInactive = false) const {
        Ref<T> found;
        VisitHierarchy(includeInactive, [&](const SceneObject& o) {
            found = o.GetComponent<T>();
            return !found;
        });
        return found;
    }
    template <class T>
    std::vector<Ref<T>> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<Ref<T>> found;
        VisitHierarchy(includeInactive, [&](const SceneObject& o) {
            for (auto& c : o.GetComponents<T>())
                found.push_back(c);
            return true;
        });
        return found;
    }
    /// Self first, then each parent up to the root.
    template <class T>
    Ref<T> GetComponentInParent() const;

    // Dispatch of engine events to every active and enabled component of this object.
    void SendTriggerEnter(HitShape& other);
    void SendTriggerExit(HitShape& other);
    void SendTriggerEnter2D(HitShape2D& other);
    void SendShapePointerDown();

    bool IsDestroyRequested() const { return _destroyRequested; }

private:
    friend class Scene;
    friend class Runtime;
    friend class Transform;
    friend class ObjectCopier;
    friend void Destroy(SceneObject& object);
    friend void RemoveComponentNow(Component& component);

    /// Calls `visit` on self and (active) descendants, depth-first; stops when it returns false.
    bool VisitHierarchy(bool includeInactive, const std::function<bool(const SceneObject&)>& visit) const;
    const SceneObject* ParentObject() const;
    void RefreshActiveState();
    void MarkDestroyRequested();
    /// Invalidates every object's cached ActiveInHierarchy; called on each activation or
    /// parenting change anywhere.
    static void HierarchyChanged();

    Scene* _scene;
    Transform* _transform;
    std::vector<std::unique_ptr<Component>> _components;
    std::string _tag = "Untagged";
    int _layer = 0;
    bool _activeSelf = true;
    bool _destroyRequested = false;
    mutable bool _activeInHierarchy = true;
    mutable uint64_t _activeEpoch = 0;  // the hierarchy epoch _activeInHierarchy was computed in
};

}  // namespace engine

namespace engine {

template <class T>
Ref<T> SceneObject::GetComponentInParent() const {
    for (const SceneObject* o = this; o; o = o->ParentObject()) {
        if (auto found = o->GetComponent<T>())
            return found;
    }
    return {};
}

template <class T>
Ref<T> Component::GetComponent() const {
    return Owner().GetComponent<T>();
}
template <class T>
Ref<T> Component::GetComponentInChildren() const {
    return Owner().GetComponentInChildren<T>();
}
template <class T>
Ref<T> Component::GetComponentInParent() const {
    return Owner().GetComponentInParent<T>();
}

}  // namespace engine

// Every user of scene objects works with their transforms.
#include "engine/core/Transform.h"
