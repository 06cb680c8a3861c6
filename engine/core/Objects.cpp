/*
 * Carries out creation, destruction, moves to the kept scene and template copies on the current
 * runtime. Creation and destruction are handed to detail::ObjectModel, while ObjectCopier copies a
 * hierarchy in passes. It first builds the objects and components and records which copy stands
 * for which original, then transfers field values, places the root, registers the components and
 * refreshes the active state. A field may refer to anything in the hierarchy, so every copy must
 * exist before the first value is transferred.
 */
#include "engine/core/Objects.h"

#include <stdexcept>
#include <unordered_map>

#include "engine/core/Guard.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/detail/ObjectModel.h"

namespace engine {

SceneObject& CreateObject(std::string name) {
    return detail::ObjectModel::CreateObject(std::move(name));
}

void Destroy(SceneObject& object) {
    detail::ObjectModel::RequestDestroy(object);
}

void Destroy(Component& component) {
    // The cast also matches transform subclasses, so those are refused as well.
    if (dynamic_cast<Transform*>(&component)) {
        throw std::invalid_argument("a transform cannot be destroyed apart from its object");
    }
    detail::ObjectModel::RequestDestroy(component);
}

void RemoveComponentNow(Component& component) {
    Destroy(component);
}

void KeepAcrossLoads(SceneObject& object) {
    // Works from the root, so passing a child moves its whole hierarchy, parents and siblings
    // included.
    SceneObject& root = object.GetTransform().Root().Owner();
    Scene& kept = Runtime::Current().PersistentScene();
    if (&root.GetScene() == &kept)
        return;
    kept.Adopt(root.GetScene().TakeHierarchy(root));
}

void ForEachActiveComponent(const std::function<void(Component&)>& visit) {
    ForEachActive<Component>(visit);
}

/// Copies a hierarchy through the serialized fields of its components.
class ObjectCopier {
public:
    SceneObject& Copy(const SceneObject& original, Transform* parent,
                      const std::function<void(SceneObject&)>& place = {}) {
        // A copy under a parent must live in that parent's scene, which need not be the active
        // one.
        Scene& scene = parent ? parent->Owner().GetScene() : Runtime::Current().ActiveScene();
        SceneObject& root = CopyObject(original, scene, parent);
        for (auto& [from, to] : _components)
            CopyFields(*from, *to);
        // Every copy exists and holds its values; now the engine takes over.
        if (place)
            place(root);
        // Registration follows the order of building: an object's components come first, then
        // those of its children, depth first.
        for (auto& [from, to] : _components)
            detail::ObjectModel::RegisterComponent(*to);
        root.RefreshActiveState();
        return root;
    }

private:
    SceneObject& CopyObject(const SceneObject& original, Scene& scene, Transform* parent) {
        SceneObject& copy = scene.CreateObject(original.Name());
        copy._tag = original._tag;
        copy._layer = original._layer;
        // Set straight on the field; Copy refreshes the active state once the whole hierarchy is
        // registered.
        copy._activeSelf = original._activeSelf;
        SceneObject::HierarchyChanged();
        _links[&original] = &copy;
        const auto& components = original.Components();
        for (const auto& c : components) {
            if (!c->IsAlive())
                continue;
            // The new object already has a transform, so it is reused or swapped, not added a
            // second time.
            if (dynamic_cast<const Transform*>(c.get())) {
                const Component& transform = *c;
                if (typeid(transform) != typeid(Transform))
                    SwapTransformType(copy, *c);
                // Read after any swap, so that the link and the pair name the transform the copy
                // ends up with.
                _links[c.get()] = &copy.GetTransform();
                _components.emplace_back(c.get(), &copy.GetTransform());
                continue;
            }
            const Component& original = *c;
            const auto* entry = TypeRegistry::Find(typeid(original));
            if (!entry) {
                throw std::invalid_argument("cannot copy " + c->ToString() + ": its type is not registered");
            }
            // The unique_ptr keeps ownership until the cast has succeeded, so an object of the
            // wrong type is freed when the throw unwinds.
            std::unique_ptr<Object> made = entry->Create();
            auto* component = dynamic_cast<Component*>(made.get());
            if (!component)
                throw std::logic_error(entry->Name + " is not a component type");
            component->_owner = &copy;
            component->_enabled = c->Enabled();
            copy._components.emplace_back(static_cast<Component*>(made.release()));
            _links[c.get()] = component;
            _components.emplace_back(c.get(), component);
        }
        if (parent) {
            copy.GetTransform()._parent = parent;
            parent->_children.push_back(&copy.GetTransform());
        }
        // Children are copied in order, each attaching itself to this copy, so sibling order is
        // kept. A destroyed child is skipped together with everything under it.
        for (const Transform* child : original.GetTransform().Children()) {
            if (child->Owner().IsAlive())
                CopyObject(child->Owner(), scene, &copy.GetTransform());
        }
        return copy;
    }

    // A copy of an object with a transform subclass (a rect transform) gets one of the same type.
    static void SwapTransformType(SceneObject& copy, const Component& original) {
        const auto* entry = TypeRegistry::Find(typeid(original));
        if (!entry)
            throw std::invalid_argument("cannot copy " + original.ToString() +
                                        ": its type is not registered");
        std::unique_ptr<Object> made = entry->Create();
        auto* transform = dynamic_cast<Transform*>(made.get());
        if (!transform)
            throw std::logic_error(entry->Name + " is not a transform type");
        copy.SwapTransform(std::unique_ptr<Transform>(static_cast<Transform*>(made.release())));
    }

    void CopyFields(Component& from, Component& to) {
        FieldMap values;
        FieldVisitor saver = FieldVisitor::Saver(values);
        from.VisitFields(saver);
        for (auto& [name, value] : values)
            Remap(value);
        FieldVisitor loader = FieldVisitor::Loader(values);
        to.VisitFields(loader);
    }

    // Redirects links that point into the copied hierarchy and leaves the others, null included,
    // as they are. If a template's list holds its own child and an outside object, the copy's list
    // holds the copied child and the same outside object. Lists and maps are searched at any
    // depth.
    void Remap(FieldValue& value) {
        if (auto* link = std::get_if<ObjectLink>(&value.Data)) {
            auto it = _links.find(link->Target);
            if (it != _links.end())
                link->Target = it->second;
        } else if (auto* list = std::get_if<FieldList>(&value.Data)) {
            for (auto& item : *list)
                Remap(item);
        } else if (auto* map = std::get_if<FieldMap>(&value.Data)) {
            for (auto& [key, item] : *map)
                Remap(item);
        }
    }

    // Keyed by original, for scene objects and components alike, since a field may link to either.
    std::unordered_map<const Object*, Object*> _links;
    std::vector<std::pair<Component*, Component*>> _components;
};

SceneObject& Instantiate(const SceneObject& original, Transform* parent) {
    if (!original.IsAlive())
        throw MissingReferenceError("The template object has been destroyed");
    return ObjectCopier().Copy(original, parent);
}

SceneObject& Instantiate(const SceneObject& original, Vector3 position, Quaternion rotation,
                         Transform* parent) {
    if (!original.IsAlive())
        throw MissingReferenceError("The template object has been destroyed");
    // Placed before any creation step runs, as a copy made at that spot would be.
    return ObjectCopier().Copy(original, parent, [&](SceneObject& copy) {
        // Runs after the fields are copied, so this spot replaces the one taken from the
        // template's transform.
        copy.GetTransform().SetPosition(position);
        copy.GetTransform().SetRotation(rotation);
    });
}

}  // namespace engine
