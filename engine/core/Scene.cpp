/*
 * Stores a scene's objects in creation order, looks them up by name or path, hands them over to
 * other scenes and frees them in two stages. DestroyAll, or a request from the runtime, only marks
 * objects; FreeDestroyed later unlinks and releases the marked ones. Lookups pass over objects
 * that are no longer alive but still stored.
 */
#include "engine/core/Scene.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "engine/core/Transform.h"

namespace engine {

Scene::Scene(std::string name, int buildIndex) : _name(std::move(name)), _buildIndex(buildIndex) {}

// Every object is marked before the first is freed, so none is still unmarked while others
// disappear.
Scene::~Scene() {
    // Children first is not needed: objects only point at each other, and all go together.
    DestroyAll();
    _objects.clear();
}

std::unique_ptr<Scene> Scene::CreateHolder(std::string name) {
    auto scene = std::make_unique<Scene>(std::move(name), -1);
    scene->_underConstruction = true;
    return scene;
}

SceneObject& Scene::CreateObject(std::string name) {
    // Objects are held by pointer, so references to them stay valid when the list grows or they
    // move to another scene.
    _objects.push_back(std::make_unique<SceneObject>(std::move(name), *this));
    return *_objects.back();
}

std::vector<SceneObject*> Scene::RootObjects() const {
    std::vector<SceneObject*> roots;
    for (const auto& o : _objects) {
        if (o->IsAlive() && !o->GetTransform().Parent())
            roots.push_back(o.get());
    }
    return roots;
}

// A plain name matches at any depth, but the first part of a path must be a root. Below it the
// first live child with the right name is taken without going back; if the rest fails there, the
// next root of that name is tried.
SceneObject* Scene::FindObject(std::string_view nameOrPath) const {
    const auto slash = nameOrPath.find('/');
    if (slash == std::string_view::npos) {
        for (const auto& o : _objects) {
            if (o->IsAlive() && o->Name() == nameOrPath)
                return o.get();
        }
        return nullptr;
    }
    const std::string_view first = nameOrPath.substr(0, slash);
    for (const auto& o : _objects) {
        if (!o->IsAlive() || o->Name() != first || o->GetTransform().Parent())
            continue;
        const Transform* t = &o->GetTransform();
        // For "A/B/C" the rest is "B/C", then "C", then empty, which ends the walk at C. "A/"
        // leaves nothing to match and gives A itself.
        std::string_view rest = nameOrPath.substr(slash + 1);
        while (t && !rest.empty()) {
            const auto next = rest.find('/');
            const std::string_view part = rest.substr(0, next);
            const Transform* match = nullptr;
            for (const Transform* child : t->Children()) {
                if (child->Owner().IsAlive() && child->Owner().Name() == part) {
                    match = child;
                    break;
                }
            }
            t = match;
            rest = next == std::string_view::npos ? std::string_view{} : rest.substr(next + 1);
        }
        if (t)
            return &t->Owner();
    }
    return nullptr;
}

// Moving objects out leaves null slots, which are removed after the loop, so both lists keep
// creation order.
std::vector<std::unique_ptr<SceneObject>> Scene::TakeHierarchy(SceneObject& root) {
    std::vector<std::unique_ptr<SceneObject>> taken;
    for (auto& o : _objects) {
        if (o && o->GetTransform().IsChildOf(root.GetTransform()))
            taken.push_back(std::move(o));
    }
    std::erase(_objects, nullptr);
    return taken;
}

void Scene::Adopt(std::vector<std::unique_ptr<SceneObject>> objects) {
    for (auto& o : objects) {
        // The object's link to its scene must follow its owner.
        o->_scene = this;
        _objects.push_back(std::move(o));
    }
}

void Scene::MoveObjectsInto(Scene& target) {
    if (!_underConstruction || !target._underConstruction)
        throw std::logic_error("scene \"" + _name + "\" can move its objects into \"" + target._name +
                               "\" only while both are under construction");
    target.Adopt(std::exchange(_objects, {}));
}

bool Scene::FreeDestroyed() {
    bool any = false;
    // All marked objects are detached in a first pass, while every parent still exists; only then
    // is anything freed.
    for (auto& o : _objects) {
        if (o->IsDestroyRequested()) {
            o->GetTransform().DetachFromParent();
            any = true;
        }
    }
    if (!any)
        return false;
    // Children of a released object were released with it, so unlinking parents is enough.
    std::erase_if(_objects, [](const auto& o) { return o->IsDestroyRequested(); });
    return true;
}

void Scene::DestroyAll() {
    for (auto& o : _objects) {
        if (!o->IsDestroyRequested())
            o->MarkDestroyRequested();
    }
}

}  // namespace engine
