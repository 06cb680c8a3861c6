/*
 * Treats the local values as the source and derives world placement from them on demand. Writes
 * mark this transform and its subtree stale and tell watchers; reads clean the caches by pulling
 * from the parent chain first. World setters convert into parent space and go through the local
 * setters, so both kinds of setter share that path. Changes of parent also raise the active-state
 * epoch in SceneObject.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/core/Scene.h"

namespace engine {

// Needs only the parent's matrix and leaves this transform's own cache untouched. With an
// unrotated parent at x 10 and scale 2, local x 3 gives 16.
Vector3 Transform::Position() const {
    return _parent ? _parent->WorldMatrix().MultiplyPoint(_localPosition) : _localPosition;
}

void Transform::SetPosition(Vector3 position) {
    SetLocalPosition(_parent ? _parent->InverseWorldMatrix().MultiplyPoint(position) : position);
}

Quaternion Transform::Rotation() const {
    if (_worldRotationDirty) {
        _worldRotation = _parent ? _parent->Rotation() * _localRotation : _localRotation;
        _worldRotationDirty = false;
    }
    return _worldRotation;
}

// World rotation is parent times local, so the parent's inverse must multiply from the left;
// quaternion products do not commute.
void Transform::SetRotation(Quaternion rotation) {
    SetLocalRotation(_parent ? Quaternion::Inverse(_parent->Rotation()) * rotation : rotation);
}

Vector3 Transform::LossyScale() const {
    return _parent ? Vector3::Scale(_parent->LossyScale(), _localScale) : _localScale;
}

const Matrix4x4& Transform::WorldMatrix() const {
    if (_worldDirty) {
        const Matrix4x4 local = Matrix4x4::TRS(_localPosition, _localRotation, _localScale);
        _world = _parent ? _parent->WorldMatrix() * local : local;
        _worldDirty = false;
    }
    return _world;
}

const Matrix4x4& Transform::InverseWorldMatrix() const {
    if (_worldInverseDirty) {
        _worldInverse = WorldMatrix().Inverse();
        _worldInverseDirty = false;
    }
    return _worldInverse;
}

// Cleaning both caches arms the next growth, because MarkWorldDirty returns early while both are
// stale: after one change takes 5 to 6, further changes leave it at 6 until a read.
unsigned Transform::WorldVersion() const {
    if (_worldDirty)
        WorldMatrix();
    if (_worldRotationDirty)
        Rotation();
    return _worldVersion;
}

void Transform::MarkWorldDirty() {
    if (_worldDirty && _worldRotationDirty)
        return;  // everything under it is stale already (and has grown its world version)
    _worldDirty = _worldRotationDirty = _worldInverseDirty = true;
    ++_worldVersion;
    for (const WatchEntry& w : _watches)
        w.Watcher->OnTransformMoved(w.Record);
    for (Transform* child : _children)
        child->MarkWorldDirty();
}

void Transform::Watch(TransformWatcher& watcher, void* record) {
    _watches.push_back({&watcher, record});
}

void Transform::Unwatch(TransformWatcher& watcher, void* record) {
    std::erase_if(_watches, [&](const WatchEntry& w) { return w.Watcher == &watcher && w.Record == record; });
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == _parent)
        return;
    // Starts at the new parent itself, so passing this transform is refused too, before anything
    // has changed.
    for (Transform* p = parent; p; p = p->_parent) {
        if (p == this)
            throw std::invalid_argument("cannot parent " + Owner().Name() + " under its own child");
    }
    // Taken before detaching, as these reads go through the old parent.
    const Vector3 position = Position();
    const Quaternion rotation = Rotation();
    const Vector3 scale = LossyScale();
    DetachFromParent();
    _parent = parent;
    // DetachFromParent does this and the marking only when there was an old parent, so a former
    // root relies on these two calls.
    SceneObject::HierarchyChanged();
    MarkWorldDirty();
    if (parent) {
        parent->_children.push_back(this);
        Scene& target = parent->Owner().GetScene();
        if (&target != &Owner().GetScene())
            target.Adopt(Owner().GetScene().TakeHierarchy(Owner()));
    }
    if (worldPositionStays) {
        SetPosition(position);
        SetRotation(rotation);
        const Vector3 parentScale = _parent ? _parent->LossyScale() : Vector3::One();
        // Undoes the parent's scale per axis: world 6 under parent 2 stores 3, while a parent
        // scale of 0 stores 6 rather than dividing by zero.
        auto divide = [](float a, float b) { return b != 0 ? a / b : a; };
        SetLocalScale(
            {divide(scale.x, parentScale.x), divide(scale.y, parentScale.y), divide(scale.z, parentScale.z)});
    }
    ++_version;
    // Runs last so that creation steps started by it see the final parent and placement.
    Owner().RefreshActiveState();
}

void Transform::DetachFromParent() {
    if (!_parent)
        return;
    auto& siblings = _parent->_children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    _parent = nullptr;
    SceneObject::HierarchyChanged();
    MarkWorldDirty();
}

Transform& Transform::GetChild(int index) const {
    if (index < 0 || index >= ChildCount()) {
        throw std::out_of_range("child index " + std::to_string(index) + " is out of range for " +
                                Owner().Name() + " with " + std::to_string(ChildCount()) + " children");
    }
    return *_children[static_cast<size_t>(index)];
}

Transform& Transform::Root() {
    Transform* t = this;
    while (t->_parent)
        t = t->_parent;
    return *t;
}

int Transform::SiblingIndex() const {
    if (!_parent)
        return 0;
    const auto& siblings = _parent->_children;
    return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->_parent) {
        if (t == &other)
            return true;
    }
    return false;
}

void Transform::VisitFields(FieldVisitor& v) {
    v("position", _localPosition);
    v("rotation", _localRotation);
    v("scale", _localScale);
    // Loading writes the fields directly, past the setters, so the version and stale marks are
    // caught up here.
    if (v.IsLoading()) {
        ++_version;
        MarkWorldDirty();
    }
}

}  // namespace engine
