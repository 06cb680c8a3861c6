/*
 * Keeps a scene object's components, active state and place in the tree consistent. Activation and
 * parenting changes raise one shared epoch, which makes cached active flags stale;
 * RefreshActiveState then walks down from the changed object, creating components that are due and
 * updating their enabled state. While the scene is under construction these steps are held back.
 * Events reach components only through an object that is alive and active.
 */
#include "engine/core/SceneObject.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/Guard.h"
#include "engine/core/ObjectEvents.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/core/detail/ObjectModel.h"

namespace engine {
namespace {

// Grows on every activation or parenting change; a cached active flag of an older epoch is stale.
uint64_t g_hierarchyEpoch = 1;

}  // namespace

void SceneObject::HierarchyChanged() {
    ++g_hierarchyEpoch;
}

// Sets the transform's owner directly instead of going through Attach, so nothing is registered or
// created here. The transform takes slot 0, and _transform is a plain pointer to it.
SceneObject::SceneObject(std::string name, Scene& scene) : Object(std::move(name)), _scene(&scene) {
    auto transform = std::make_unique<Transform>();
    _transform = transform.get();
    transform->_owner = this;
    _components.push_back(std::move(transform));
}

SceneObject::~SceneObject() {
    HierarchyChanged();
}

void SceneObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31)
        throw std::out_of_range("layer " + std::to_string(layer) + " is not 0..31");
    _layer = layer;
}

// Works out the flag once per epoch, asking up the parent chain as needed. The epoch starts at 1
// and _activeEpoch at 0, so the first read computes.
bool SceneObject::ActiveInHierarchy() const {
    if (_activeEpoch != g_hierarchyEpoch) {
        const SceneObject* parent = ParentObject();
        _activeInHierarchy = _activeSelf && (!parent || parent->ActiveInHierarchy());
        _activeEpoch = g_hierarchyEpoch;
    }
    return _activeInHierarchy;
}

const SceneObject* SceneObject::ParentObject() const {
    const Transform* parent = _transform->Parent();
    return parent ? &parent->Owner() : nullptr;
}

void SceneObject::SetActive(bool active) {
    if (_activeSelf == active)
        return;
    _activeSelf = active;
    // Must come before the refresh, which would otherwise read the flag cached under the old
    // epoch.
    HierarchyChanged();
    RefreshActiveState();
    // Listeners get the object's own flag, after the refresh: switching on a child of an inactive
    // parent emits true while ActiveInHierarchy stays false.
    ObjectEvents* events = _scene->UnderConstruction() ? nullptr : ObjectEvents::TryCurrent();
    if (events)
        events->ActiveChanged.Emit(*this, active);
}

void SceneObject::RefreshActiveState() {
    if (!IsAlive() || _scene->UnderConstruction())
        return;
    const bool active = ActiveInHierarchy();
    if (!active)
        detail::ObjectModel::StopRoutinesOf(*this);
    // Components may be added by these steps, so walk by index.
    for (size_t i = 0; i < _components.size(); ++i) {
        Component& c = *_components[i];
        if (!c.IsAlive())
            continue;
        if (active && !c._created)
            Guarded(Name(), [&] { ComponentSteps::Create(c); });
        c.RefreshEnabledState();
    }
    // Walks a copy, since a step run below may add or move children and so change the live list.
    for (Transform* child : std::vector<Transform*>(_transform->Children())) {
        child->Owner().RefreshActiveState();
    }
}

// The replacement must not be null. It moves into the old transform's slot, so the component order
// holds, and std::replace keeps its sibling position.
void SceneObject::SwapTransform(std::unique_ptr<Transform> replacement) {
    Transform* old = _transform;
    if (old->_registered)
        throw std::logic_error("the transform of " + Name() + " is already in use by the runtime");
    Transform& t = *replacement;
    t._owner = this;
    t._localPosition = old->_localPosition;
    t._localRotation = old->_localRotation;
    t._localScale = old->_localScale;
    t._parent = old->_parent;
    t._children = old->_children;
    if (t._parent)
        std::replace(t._parent->_children.begin(), t._parent->_children.end(), old, &t);
    for (Transform* child : t._children) {
        child->_parent = &t;
        child->MarkWorldDirty();
    }
    HierarchyChanged();
    for (auto& c : _components) {
        if (c.get() == old)
            c = std::move(replacement);  // releases the old transform
    }
    _transform = &t;
}

void SceneObject::Attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    c._owner = this;
    _components.push_back(std::move(component));
    if (_scene->UnderConstruction())
        return;
    detail::ObjectModel::RegisterComponent(c);
    if (IsAlive() && ActiveInHierarchy()) {
        ComponentSteps::Create(c);  // a throw here reaches the caller of AddComponent
        c.RefreshEnabledState();
    }
}

// A skipped object returns true, so its siblings are still visited; false ends the whole walk. An
// inactive object hides its subtree, whose members cannot be active either.
bool SceneObject::VisitHierarchy(bool includeInactive,
                                 const std::function<bool(const SceneObject&)>& visit) const {
    if (!IsAlive())
        return true;
    if (!includeInactive && !ActiveInHierarchy())
        return true;
    if (!visit(*this))
        return false;
    for (Transform* child : _transform->Children()) {
        if (!child->Owner().VisitHierarchy(includeInactive, visit))
            return false;
    }
    return true;
}

// The flag turns a repeated request into a no-op. The object is marked destroyed before its
// components are told, and parents go before children.
void SceneObject::MarkDestroyRequested() {
    if (_destroyRequested)
        return;
    _destroyRequested = true;
    MarkDestroyed();
    for (auto& c : _components) {
        if (c->IsAlive())
            c->Destroyed();
    }
    for (Transform* child : _transform->Children())
        child->Owner().MarkDestroyRequested();
}

namespace {

template <class Step>
void SendToComponents(SceneObject& object, Step&& step) {
    if (!object.IsAlive() || !object.ActiveInHierarchy())
        return;
    const auto& components = object.Components();
    // The bound is read again on each pass, so a component added by a handler can get the same
    // event if it is enabled by then.
    for (size_t i = 0; i < components.size(); ++i) {
        Component& c = *components[i];
        if (!c.IsActiveAndEnabled())
            continue;
        Guarded(object.Name(), [&] { step(c); });
    }
}

}  // namespace

void SceneObject::SendTriggerEnter(HitShape& other) {
    SendToComponents(*this, [&](Component& c) { ComponentSteps::TriggerEnter(c, other); });
}

void SceneObject::SendTriggerExit(HitShape& other) {
    SendToComponents(*this, [&](Component& c) { ComponentSteps::TriggerExit(c, other); });
}

void SceneObject::SendTriggerEnter2D(HitShape2D& other) {
    SendToComponents(*this, [&](Component& c) { ComponentSteps::TriggerEnter2D(c, other); });
}

void SceneObject::SendShapePointerDown() {
    SendToComponents(*this, [&](Component& c) { ComponentSteps::ShapePointerDown(c); });
}

}  // namespace engine
