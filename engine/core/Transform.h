#pragma once
// engine::Transform: position, rotation and scale of a scene object, and its place in the object
// hierarchy. Every scene object has exactly one, created with it. The world matrix and rotation
// are cached: computed from the parent chain on the first read after a change of the local values
// or the parent of this transform or one above it (the change marks it and everything under it).
// Services that keep copies of world placements (draw lists, physics worlds) watch the transforms
// they copy instead of polling every one each frame (TransformWatcher).
// Rotations are quaternions; Euler angles are degrees (Math.h).

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Transform;

/// Keeps copies of world placements and hears when one may have gone stale, so that it can
/// refresh only those. It is told once each time a watched transform's world version grows, from
/// inside the change (a setter, a re-parenting, a load), and is told again only after something
/// read that transform's world matrix or rotation (WorldVersion() reads both). So it may be told
/// twice before it refreshes, if something else read the placement in between: keep a "stale"
/// flag per record. The call must not change transforms or watches.
class TransformWatcher {
public:
    /// `record` is the value given to Transform::Watch.
    virtual void OnTransformMoved(void* record) = 0;

protected:
    ~TransformWatcher() = default;
};

class Transform : public Component {
public:
    ENGINE_OBJECT_TYPE(Transform)

    // World space.
    Vector3 Position() const;
    void SetPosition(Vector3 position);
    Quaternion Rotation() const;
    void SetRotation(Quaternion rotation);
    Vector3 EulerAngles() const { return Rotation().EulerAngles(); }
    void SetEulerAngles(Vector3 degrees) { SetRotation(Quaternion::Euler(degrees)); }
    /// The world scale, ignoring any skew from rotated parents.
    Vector3 LossyScale() const;

    // Parent space.
    Vector3 LocalPosition() const { return _localPosition; }
    void SetLocalPosition(Vector3 position) {
        _localPosition = position;
        ++_version;
        MarkWorldDirty();
    }
    Quaternion LocalRotation() const { return _localRotation; }
    void SetLocalRotation(Quaternion rotation) {
        _localRotation = rotation;
        ++_version;
        MarkWorldDirty();
    }
    Vector3 LocalEulerAngles() const { return _localRotation.EulerAngles(); }
    void SetLocalEulerAngles(Vector3 degrees) { SetLocalRotation(Quaternion::Euler(degrees)); }
    Vector3 LocalScale() const { return _localScale; }
    void SetLocalScale(Vector3 scale) {
        _localScale = scale;
        ++_version;
        MarkWorldDirty();
    }

    Matrix4x4 LocalToWorldMatrix() const { return WorldMatrix(); }
    /// The inverse of LocalToWorldMatrix, cached like it (world writes to children read it).
    Matrix4x4 WorldToLocalMatrix() const { return InverseWorldMatrix(); }
    Vector3 TransformPoint(Vector3 local) const { return WorldMatrix().MultiplyPoint(local); }
    Vector3 InverseTransformPoint(Vector3 world) const { return InverseWorldMatrix().MultiplyPoint(world); }
    Vector3 TransformDirection(Vector3 local) const { return Rotation() * local; }
    Vector3 InverseTransformDirection(Vector3 world) const { return Quaternion::Inverse(Rotation()) * world; }
    Vector3 Forward() const { return Rotation() * Vector3::Forward(); }
    Vector3 Up() const { return Rotation() * Vector3::Up(); }
    Vector3 Right() const { return Rotation() * Vector3::Right(); }

    // Hierarchy.
    Transform* Parent() const { return _parent; }
    /// Re-parents; with `worldPositionStays` the world placement is kept, else the local values.
    /// A parent in another scene moves this object (and its children) into that scene.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int ChildCount() const { return static_cast<int>(_children.size()); }
    /// Child `index` in child order; throws std::out_of_range past the end.
    Transform& GetChild(int index) const;
    const std::vector<Transform*>& Children() const { return _children; }
    Transform& Root();
    int SiblingIndex() const;
    bool IsChildOf(const Transform& other) const;

    /// Grows on every change of this transform's local values (not its parents').
    unsigned Version() const { return _version; }
    /// Grows whenever the world placement may have changed since it was last read: a change of
    /// the local values or the parent of this transform or one above it. Reading it brings the
    /// cached world values up to date, so the next such change grows it again.
    unsigned WorldVersion() const;

    /// Tells `watcher` of every growth of this transform's world version, with `record`, until
    /// Unwatch with the same pair. A pair may watch once; the watcher must unwatch before either
    /// it or this transform goes.
    void Watch(TransformWatcher& watcher, void* record);
    void Unwatch(TransformWatcher& watcher, void* record);

    void VisitFields(FieldVisitor& visitor) override;

private:
    friend class SceneObject;
    friend class Scene;
    friend class ObjectCopier;
    void DetachFromParent();
    // The cached world matrix and its inverse, brought up to date first.
    const Matrix4x4& WorldMatrix() const;
    // Kept out of line: inlined, its inversion would weigh on every root transform's SetPosition.
    [[gnu::noinline]] const Matrix4x4& InverseWorldMatrix() const;
    /// Marks the cached world values of this transform and every one under it stale.
    void MarkWorldDirty();

    Vector3 _localPosition;
    Quaternion _localRotation;
    Vector3 _localScale = Vector3::One();
    Transform* _parent = nullptr;
    std::vector<Transform*> _children;
    unsigned _version = 0;
    // Cached world values; a clean cache implies a clean parent cache, and a clean inverse a clean
    // world matrix (whatever marks the world matrix stale marks the inverse too).
    mutable Matrix4x4 _world, _worldInverse;
    mutable Quaternion _worldRotation;
    mutable bool _worldDirty = true, _worldRotationDirty = true, _worldInverseDirty = true;
    unsigned _worldVersion = 1;
    struct WatchEntry {
        TransformWatcher* Watcher;
        void* Record;
    };
    std::vector<WatchEntry> _watches;
};

}  // namespace engine
